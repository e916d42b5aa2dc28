# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files, after CPACK_STRIP_FILES: removes
# what `strip` keeps but a Debian package's programs and libraries go without, as dh_strip does:
# the compilers' .comment records and the .note section. Static libraries, which CPack does not
# strip, lose their debugging information too, as lintian's unstripped-static-library asks, and
# their members' dates and owners, so that the archive is the same in every build.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 8 HEX)
    set(options "")
    if(magic MATCHES "^7f454c46")
        set(options --remove-section=.comment --remove-section=.note)
    elseif(magic STREQUAL "213c617263683e0a") # "!<arch>\n"
        set(options --strip-debug --remove-section=.comment --remove-section=.note --enable-deterministic-archives)
    else()
        continue()
    endif()
    execute_process(COMMAND "${CPACK_TAVELNOR_OBJCOPY}" ${options} "${file}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "objcopy could not clean ${file}")
    endif()
endforeach()
