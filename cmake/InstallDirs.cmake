# Where `cmake --install` and the Debian packages put things: GNUInstallDirs' folders, with the
# libraries, on Debian and its derivatives, in lib/<triplet> (lib/x86_64-linux-gnu) under any
# prefix. GNUInstallDirs picks that folder only when the prefix is /usr when the tree is
# configured, but the packages are made from a tree configured for /usr/local as well, and they
# must hold the library in /usr/lib/<triplet>. Under /usr/local the same folder is as good:
# Debian's loader (/etc/ld.so.conf.d/<triplet>.conf), pkg-config's default search path and
# CMake's find_package (<prefix>/lib/<arch>/cmake) all look there (docs/packaging.md).
# A CMAKE_INSTALL_LIBDIR given to the tree is kept. Included before anything includes
# GNUInstallDirs, which keeps a value it finds.
set(TAVELNOR_MULTIARCH_LIBDIR "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version)
    set(TAVELNOR_MULTIARCH_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    if(NOT DEFINED CMAKE_INSTALL_LIBDIR)
        set(CMAKE_INSTALL_LIBDIR "${TAVELNOR_MULTIARCH_LIBDIR}" CACHE PATH "Object code libraries")
    endif()
endif()
include(GNUInstallDirs)
