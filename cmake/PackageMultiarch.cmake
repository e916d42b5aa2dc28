# Run by CPack (CPACK_POST_BUILD_SCRIPTS) on the packages it made, before it copies them out:
# each package named in CPACK_TAVELNOR_MULTIARCH_SAME gets the control field `Multi-Arch: same`,
# which CPack cannot write, and loses the maintainer scripts CPack writes for a shared library
# under /usr/lib: they only call ldconfig, which the package's ldconfig trigger asks dpkg to do
# (lintian's maintscript-calls-ldconfig). The package is unpacked and packed again with
# dpkg-deb, its files, modes and checksums unchanged.
if(NOT CPACK_TAVELNOR_DPKG_DEB)
    message(FATAL_ERROR "dpkg-deb (dpkg) was not found when the tree was configured")
endif()

# What CPack's ldconfig scripts hold besides the call: anything else in them is not CPack's, and
# must not be dropped unseen.
function(tavelnor_drop_ldconfig_script script)
    if(NOT EXISTS "${script}")
        return()
    endif()
    file(STRINGS "${script}" lines)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|[ \t]*ldconfig|fi|[ \t]*)$")
            message(FATAL_ERROR "${script} holds more than CPack's ldconfig call: '${line}'")
        endif()
    endforeach()
    file(REMOVE "${script}")
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND "${CPACK_TAVELNOR_DPKG_DEB}" --field "${deb}" Package
        OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT name IN_LIST CPACK_TAVELNOR_MULTIARCH_SAME)
        continue()
    endif()
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/multiarch/${name}")
    file(REMOVE_RECURSE "${tree}")
    file(MAKE_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}/multiarch")
    execute_process(COMMAND "${CPACK_TAVELNOR_DPKG_DEB}" --raw-extract "${deb}" "${tree}"
        COMMAND_ERROR_IS_FATAL ANY)

    file(READ "${tree}/DEBIAN/control" control)
    if(control MATCHES "(^|\n)Multi-Arch:")
        message(FATAL_ERROR "${name}: CPack wrote a Multi-Arch field already; set it there")
    endif()
    # CPack ends the paragraph with an empty line; a field after it would begin a second one.
    string(STRIP "${control}" control)
    file(WRITE "${tree}/DEBIAN/control" "${control}\nMulti-Arch: same\n")
    tavelnor_drop_ldconfig_script("${tree}/DEBIAN/postinst")
    tavelnor_drop_ldconfig_script("${tree}/DEBIAN/postrm")

    # Owned by root whoever packs, as CPack packs; gzip, as CPack compresses the others.
    execute_process(COMMAND "${CPACK_TAVELNOR_DPKG_DEB}" --root-owner-group -Zgzip --build "${tree}" "${deb}"
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
