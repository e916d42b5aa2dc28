# tavelnor_require_tools(<what> <program>...): finds the programs a test needs and sets
# <what>_OK in the caller. A developer without one gets a warning and the test is not
# registered; with TAVELNOR_STRICT_TESTS (CI) a missing one fails the configure, so no test can
# drop out of a run unseen. Each program's path is left in TAVELNOR_TOOL_<program>, with the
# program's name made a C identifier (x86_64-w64-mingw32-windres: TAVELNOR_TOOL_x86_64_w64_mingw32_windres).
function(tavelnor_require_tools what)
    set(missing "")
    foreach(program IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "TAVELNOR_TOOL_${program}" var)
        find_program(${var} ${program})
        if(NOT ${var})
            list(APPEND missing ${program})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " missing)
        tavelnor_test_prerequisite_missing(${what} "${missing}")
        set(${what}_OK FALSE PARENT_SCOPE)
    else()
        set(${what}_OK TRUE PARENT_SCOPE)
    endif()
endfunction()

# tavelnor_test_prerequisite_missing(<what> <description>): the one place that decides what a
# missing prerequisite of a test means: a failed configure under TAVELNOR_STRICT_TESTS, a
# warning (and no test) otherwise. For prerequisites that are not programs on PATH.
function(tavelnor_test_prerequisite_missing what description)
    if(TAVELNOR_STRICT_TESTS)
        message(FATAL_ERROR "${what}: not found: ${description} (scripts/setup.sh installs them)")
    endif()
    message(WARNING "${what}: not found: ${description}; those tests are not registered")
endfunction()
