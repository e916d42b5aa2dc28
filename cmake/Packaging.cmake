# The Debian package (`cpack -G DEB` or the `package` target in the build tree): the programs,
# the link `tavelnor`, the menu entry, the AppStream metadata, the icons, the manual pages, the
# copyright file and the changelog (res/linux/doc).
if(NOT (UNIX AND NOT APPLE))
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelnor)
set(CPACK_PACKAGE_VENDOR "${TAVELNOR_MAKER_NAME}")
# The release the program shows (1.0.20140808), not the build system's 1.0.0.0, which has never
# changed: the date stamp in it keeps rising, so apt sees every new release as an upgrade, and
# it is the version the AppStream metadata names.
set(CPACK_PACKAGE_VERSION "${TAVELNOR_RELEASE}")
set(CPACK_PACKAGE_CONTACT "${TAVELNOR_MAKER_NAME} <tavelnor@${TAVELNOR_MAIL_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tells where a mainland-China vehicle plate was issued")
# One list item a line: CPack indents each for the control file, which wants short lines.
set(CPACK_PACKAGE_DESCRIPTION
    "Choose the province abbreviation of a vehicle registration plate, type the"
    "letter of the issuing office, and Tavelnor names the province and city"
    "(粤B: 广东省深圳市). It also lists the plate prefixes of a place. The table"
    "of 395 prefixes is built in. The window is in Simplified Chinese.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "\n" CPACK_PACKAGE_DESCRIPTION)

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# This package holds the programs' files alone (install rules without a component); the C
# interface's components, libtavelnor1 and libtavelnor-dev, are packages of their own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake")
set(CPACK_TAVELNOR_OBJCOPY "${CMAKE_OBJCOPY}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${TAVELNOR_MAKER_HOST}/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Qt libraries and the C++ runtime, with the versions the build linked against, come from
# dpkg-shlibdeps (dpkg-dev) and are added to the list below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt draws the Chinese text with whatever CJK face fontconfig offers; the form prefers AR PL
# UMing, a Song face, and without any the text is empty boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming | fonts-noto-cjk")
# Place names are typed in Chinese. fcitx5 reaches Qt 6 programs only through its own plug-in
# package; the IBus plug-in ships in libqt6gui6 itself, so IBus needs just the daemon. One input
# method framework per desktop is enough: either alternative satisfies the recommendation.
#
# The update button hands its address to the desktop; outside a sandbox Qt does that with
# xdg-open (xdg-utils) and, without it, only with a browser found under a few fixed names.
# Qt's own texts (the standard dialogs, the context menus of the text boxes) in the user's
# language come from qt6-translations-l10n. Both are recommended, not required: every lookup
# works without them, and apt installs recommendations by default, so a usual installation
# has every feature while a minimal one may leave them out (Debian Policy 7.2).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fcitx5-frontend-qt6 | ibus, xdg-utils, qt6-translations-l10n")

# `package_source` would otherwise pack the build trees kept under the source tree.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

include(CPack)
