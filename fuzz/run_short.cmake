# cmake -DFUZZER=... -DSEEDS=... -DWORK=... (-DSECONDS=... | -DRUNS=...) [-DDICT=...] -P run_short.cmake
# Copies the seeds to WORK/corpus (dropping what an earlier run added) and fuzzes that copy
# for SECONDS, or for RUNS inputs; crash files go to WORK/artifacts. Fails when the fuzzer
# does.
foreach(var FUZZER SEEDS WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_short.cmake needs -D${var}=...")
    endif()
endforeach()
if(DEFINED SECONDS AND NOT DEFINED RUNS)
    set(limit -max_total_time=${SECONDS})
elseif(DEFINED RUNS AND NOT DEFINED SECONDS)
    set(limit -runs=${RUNS})
else()
    message(FATAL_ERROR "run_short.cmake needs exactly one of -DSECONDS=... and -DRUNS=...")
endif()
get_filename_component(name "${FUZZER}" NAME)

file(REMOVE_RECURSE "${WORK}/corpus")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
file(GLOB seeds "${SEEDS}/*")
if(seeds)
    file(COPY ${seeds} DESTINATION "${WORK}/corpus")
endif()

# A dictionary of the input's pieces, where the target has one.
set(dict)
if(DEFINED DICT)
    set(dict -dict=${DICT})
endif()

execute_process(
    COMMAND "${FUZZER}"
        ${limit}
        ${dict}
        -max_len=4096
        -timeout=10
        -print_final_stats=1
        -artifact_prefix=${WORK}/artifacts/
        "${WORK}/corpus"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name} failed (${result}); see the output above and ${WORK}/artifacts")
endif()
