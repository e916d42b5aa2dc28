# cmake -DFUZZER=... -DSEEDS=... -DWORK=... -DSECONDS=... -P run_short.cmake
# Copies the seeds to WORK/corpus (dropping what an earlier run added) and fuzzes that copy
# for SECONDS; crash files go to WORK/artifacts. Fails when the fuzzer does.
foreach(var FUZZER SEEDS WORK SECONDS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_short.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}/corpus")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
file(GLOB seeds "${SEEDS}/*")
if(seeds)
    file(COPY ${seeds} DESTINATION "${WORK}/corpus")
endif()

execute_process(
    COMMAND "${FUZZER}"
        -max_total_time=${SECONDS}
        -max_len=4096
        -timeout=10
        -print_final_stats=1
        -artifact_prefix=${WORK}/artifacts/
        "${WORK}/corpus"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lookup_fuzz failed (${result}); see the output above and ${WORK}/artifacts")
endif()
