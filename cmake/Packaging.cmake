# The Debian packages (`cpack -G DEB` or the `package` target in the build tree), one for each
# install component:
#   tavelnor          the rules that name no component: the programs, the link `tavelnor`, the
#                     menu entry, the AppStream metadata, the icons, the manual pages;
#   libtavelnor1      the C interface's shared library (component libtavelnor1);
#   libtavelnor-dev   its header, static library, pkg-config and CMake package files
#                     (component libtavelnor-dev);
# each with the copyright file and the changelog (res/linux/doc).
if(NOT (UNIX AND NOT APPLE))
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelnor)
set(CPACK_PACKAGE_VENDOR "${TAVELNOR_MAKER_NAME}")
# The release the program shows (1.0.20140808), not the build system's 1.0.0.0, which has never
# changed: the date stamp in it keeps rising, so apt sees every new release as an upgrade, and
# it is the version the AppStream metadata names. The library packages carry it too: they are
# built from the same source, and libtavelnor-dev asks for the libtavelnor1 of its own build.
set(CPACK_PACKAGE_VERSION "${TAVELNOR_RELEASE}")
set(CPACK_PACKAGE_CONTACT "${TAVELNOR_MAKER_NAME} <tavelnor@${TAVELNOR_MAIL_DOMAIN}>")

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake")
set(CPACK_TAVELNOR_OBJCOPY "${CMAKE_OBJCOPY}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${TAVELNOR_MAKER_HOST}/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries each package's programs and libraries link, with the versions the build linked
# against, come from dpkg-shlibdeps (dpkg-dev) and are added to each package's list below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# One package per component. CPack would prepend one summary to every package's description;
# left empty, each description below begins with its own.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

# --- tavelnor: the program -------------------------------------------------------------------
set(tavelnor_summary "tells where a mainland-China vehicle plate was issued")
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME tavelnor)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SECTION utils)
# One list item a line: CPack indents each for the control file, which wants short lines, and
# writes an empty line, between paragraphs, as " .".
set(CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION
    "${tavelnor_summary}"
    "Choose the province abbreviation of a vehicle registration plate, type the"
    "letter of the issuing office, and Tavelnor names the province and city"
    "(粤B: 广东省深圳市). It also lists the plate prefixes of a place. The table"
    "of 395 prefixes is built in. The window is in Simplified Chinese.")
list(JOIN CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION "\n" CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION)
# Qt draws the Chinese text with whatever CJK face fontconfig offers; the form prefers AR PL
# UMing, a Song face, and without any the text is empty boxes.
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_DEPENDS "fonts-arphic-uming | fonts-noto-cjk")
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
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_RECOMMENDS "fcitx5-frontend-qt6 | ibus, xdg-utils, qt6-translations-l10n")

# --- libtavelnor1 and libtavelnor-dev: the C interface ---------------------------------------
# Named as Debian names library packages: the run-time one after the SONAME (libtavelnor.so.1),
# so that a new major version is a new package, installable beside the old; the -dev package
# without the number.
set(tavelnor_c_about
    "Tavelnor's plate rules behind a plain C interface: read a whole plate (its"
    "kind, what is wrong with it, the province and city that issued it), find the"
    "plates in a text, and list the plate prefixes of a place. The table of 395"
    "prefixes is built in.\n")

set(CPACK_DEBIAN_LIBTAVELNOR1_PACKAGE_NAME libtavelnor1)
set(CPACK_DEBIAN_LIBTAVELNOR1_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIBTAVELNOR1_DESCRIPTION
    "${tavelnor_summary} - shared library"
    ${tavelnor_c_about}
    "This package holds the shared library.")
list(JOIN CPACK_COMPONENT_LIBTAVELNOR1_DESCRIPTION "\n" CPACK_COMPONENT_LIBTAVELNOR1_DESCRIPTION)
# What the library links comes from dpkg-shlibdeps alone. The symbols file names the release
# that brought each function, so that a program built against this package asks for no newer
# libtavelnor1 than the functions it calls need (dpkg-shlibdeps reads it from the installed
# package); the shlibs file is the fallback for tools that read only that. The trigger has
# dpkg run ldconfig once at the end of an installation, instead of a maintainer script.
set(CPACK_DEBIAN_LIBTAVELNOR1_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/res/linux/deb/libtavelnor1/symbols"
    "${PROJECT_SOURCE_DIR}/res/linux/deb/libtavelnor1/triggers")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_LIBTAVELNOR-DEV_PACKAGE_NAME libtavelnor-dev)
set(CPACK_DEBIAN_LIBTAVELNOR-DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_LIBTAVELNOR-DEV_DESCRIPTION
    "${tavelnor_summary} - development files"
    ${tavelnor_c_about}
    "This package holds the header tavelnor.h, the static library and the files"
    "that pkg-config (tavelnor) and CMake's find_package(Tavelnor) read.")
list(JOIN CPACK_COMPONENT_LIBTAVELNOR-DEV_DESCRIPTION "\n" CPACK_COMPONENT_LIBTAVELNOR-DEV_DESCRIPTION)
# The link libtavelnor.so and the CMake files lead to the shared library of this very build.
set(CPACK_DEBIAN_LIBTAVELNOR-DEV_PACKAGE_DEPENDS "libtavelnor1 (= ${TAVELNOR_RELEASE})")

# Both are installable for several architectures at once (amd64 and i386, say): every file
# either lies under the architecture's own lib/<triplet> or is the same on every architecture.
# CMake 3.25's CPack writes no Multi-Arch field, and for a library under /usr/lib it writes
# maintainer scripts that call ldconfig, which the trigger above replaces: the post-build step
# adds the one and drops the others.
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageMultiarch.cmake")
set(CPACK_TAVELNOR_MULTIARCH_SAME libtavelnor1 libtavelnor-dev)
find_program(TAVELNOR_DPKG_DEB dpkg-deb)
set(CPACK_TAVELNOR_DPKG_DEB "${TAVELNOR_DPKG_DEB}")

# The library packages are for /usr/lib/<triplet>, where Debian keeps each architecture's
# libraries; cmake/InstallDirs.cmake makes that the library folder whatever the prefix, unless
# the tree was told another.
if(TAVELNOR_MULTIARCH_LIBDIR AND NOT CMAKE_INSTALL_LIBDIR STREQUAL TAVELNOR_MULTIARCH_LIBDIR)
    message(WARNING "CMAKE_INSTALL_LIBDIR is ${CMAKE_INSTALL_LIBDIR}: the Debian packages would put "
        "the library in /usr/${CMAKE_INSTALL_LIBDIR}, not in /usr/${TAVELNOR_MULTIARCH_LIBDIR}")
endif()

# `package_source` would otherwise pack the build trees kept under the source tree.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

include(CPack)
