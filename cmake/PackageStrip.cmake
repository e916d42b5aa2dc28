# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files, after CPACK_STRIP_FILES: removes
# what `strip` keeps but a Debian package's programs go without, as dh_strip does: the
# compilers' .comment records and the .note section.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(
            COMMAND "${CPACK_TAVELNOR_OBJCOPY}" --remove-section=.comment --remove-section=.note "${file}"
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "objcopy could not clean ${file}")
        endif()
    endif()
endforeach()
