# Where `cmake --install` and the Debian packages put things: GNUInstallDirs' folders, with the
# libraries, on Debian and its derivatives, in lib/<triplet> (lib/x86_64-linux-gnu) under any
# prefix. GNUInstallDirs picks that folder only while the prefix is /usr, but the packages are
# made from trees configured for /usr/local as well, and must hold the library in
# /usr/lib/<triplet>. Under /usr/local the same folder serves: Debian's loader
# (/etc/ld.so.conf.d/<triplet>.conf), pkg-config's default search path and CMake's find_package
# (<prefix>/lib/<arch>/cmake) all look there (docs/packaging.md).
#
# A CMAKE_INSTALL_LIBDIR given to the tree is kept. Only GNUInstallDirs' own choice of lib is
# replaced: in a tree it configured before this file existed, and when it goes back to lib
# because the prefix changed from /usr. Included before anything else includes GNUInstallDirs.
set(TAVELNOR_MULTIARCH_LIBDIR "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version)
    set(TAVELNOR_MULTIARCH_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    if(NOT DEFINED CMAKE_INSTALL_LIBDIR)
        set(CMAKE_INSTALL_LIBDIR "${TAVELNOR_MULTIARCH_LIBDIR}" CACHE PATH "Object code libraries")
    elseif(NOT TAVELNOR_INSTALL_DIRS_SEEN AND DEFINED _GNUInstallDirs_LAST_CMAKE_INSTALL_PREFIX
        AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
        set_property(CACHE CMAKE_INSTALL_LIBDIR PROPERTY VALUE "${TAVELNOR_MULTIARCH_LIBDIR}")
    endif()
    set(TAVELNOR_INSTALL_DIRS_SEEN ON CACHE INTERNAL "cmake/InstallDirs.cmake has configured this tree")
endif()
set(tavelnor_libdir_before "${CMAKE_INSTALL_LIBDIR}")
include(GNUInstallDirs)
if(TAVELNOR_MULTIARCH_LIBDIR AND tavelnor_libdir_before STREQUAL TAVELNOR_MULTIARCH_LIBDIR
    AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
    set_property(CACHE CMAKE_INSTALL_LIBDIR PROPERTY VALUE "${TAVELNOR_MULTIARCH_LIBDIR}")
    GNUInstallDirs_get_absolute_install_dir(CMAKE_INSTALL_FULL_LIBDIR CMAKE_INSTALL_LIBDIR LIBDIR)
endif()
