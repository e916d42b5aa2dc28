# The Windows packages of a MinGW build against the static Qt of scripts/windows/qt.sh
# (scripts/windows.sh runs `cpack -G "ZIP;NSIS"`): Tavelnor-<release>-win64.zip, a folder to
# unpack anywhere, and Tavelnor-<release>-win64.exe, an installer for the current user. Both
# carry LICENSE.txt and, under licenses/, the terms of the Qt and runtime code linked in.
#
# NSIS rather than an MSI from wixl: CPack drives it directly, a per-user install needs no
# administrator, and its amd64-unicode stub runs under Debian's wine64, so the installer is
# tested here; wixl's MSI needs msiexec's 32-bit custom-action host for anything but files.
if(NOT MINGW)
    return()
endif()

# The licence texts come with the Qt build (qt.sh writes them beside the libraries).
get_filename_component(tavelnor_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
set(TAVELNOR_QT_NOTICES "${tavelnor_qt_prefix}/share/tavelnor/licenses" CACHE PATH
    "Licence texts of the Qt build linked in (written by scripts/windows/qt.sh)")
if(NOT EXISTS "${TAVELNOR_QT_NOTICES}/qt-build.txt")
    message(FATAL_ERROR "No licence texts of the Qt build in ${TAVELNOR_QT_NOTICES}: "
        "build Qt with scripts/windows/qt.sh, or point TAVELNOR_QT_NOTICES at them")
endif()

set(CPACK_PACKAGE_NAME Tavelnor)
set(CPACK_PACKAGE_VENDOR "${TAVELNOR_MAKER_NAME}")
set(CPACK_PACKAGE_VERSION "${TAVELNOR_RELEASE}")
set(CPACK_PACKAGE_FILE_NAME "Tavelnor-${TAVELNOR_RELEASE}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tavelnor)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tavelnor)
set(TAVELNOR_CONTACT "tavelnor@${TAVELNOR_MAIL_DOMAIN}")

file(READ "${TAVELNOR_QT_NOTICES}/qt-build.txt" TAVELNOR_QT_BUILD)
set(TAVELNOR_QT_VERSION "${Qt6_VERSION}")
set(tavelnor_legal "${PROJECT_BINARY_DIR}/windows-legal")
configure_file("${CMAKE_CURRENT_LIST_DIR}/windows/Qt-NOTICE.txt.in" "${tavelnor_legal}/Qt-NOTICE.txt" @ONLY)
# Notepad reads CRLF best; the licence also shows on the installer's licence page.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" tavelnor_license)
string(REPLACE "\n" "\r\n" tavelnor_license "${tavelnor_license}")
file(WRITE "${tavelnor_legal}/LICENSE.txt" "${tavelnor_license}")
install(FILES "${tavelnor_legal}/LICENSE.txt" DESTINATION .)
install(FILES
    "${tavelnor_legal}/Qt-NOTICE.txt"
    "${TAVELNOR_QT_NOTICES}/Qt-LGPL-3.0.txt"
    "${TAVELNOR_QT_NOTICES}/GPL-3.0.txt"
    "${TAVELNOR_QT_NOTICES}/THIRD-PARTY.txt"
    DESTINATION licenses)

# The program files stay as linked: a static MinGW build with no debug information.
set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE "${tavelnor_legal}/LICENSE.txt")

# Our own template (cmake/windows/NSIS.template.in): CPack's asks for administrator rights and
# writes HKLM.
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/windows")
set(CPACK_NSIS_PACKAGE_NAME "Tavelnor ${TAVELNOR_RELEASE}")
set(CPACK_NSIS_DISPLAY_NAME Tavelnor)
set(CPACK_NSIS_URL_INFO_ABOUT "https://${TAVELNOR_MAKER_HOST}/")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/res/icon/tavelnor.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/res/icon/tavelnor.ico")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

include(CPack)
