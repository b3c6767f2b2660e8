# Runs one fuzzer for FUZZ_SECONDS (60 by default) on a fresh copy of its seed corpus, so the
# committed seeds never change, and fails on any finding. CTest calls it as
#   cmake -DFUZZER=<binary> -DSEEDS=<seed folder> -DWORK=<scratch folder> [-DDICT=<file>] -P RunFuzzer.cmake
# The scratch folder keeps the grown corpus, the full log and any crashing input afterwards.
set(seconds 60)
if(DEFINED ENV{FUZZ_SECONDS})
    set(seconds "$ENV{FUZZ_SECONDS}")
endif()
if(NOT seconds MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "FUZZ_SECONDS must be a positive whole number of seconds, not '${seconds}'")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")

set(args -max_total_time=${seconds} -timeout=10 -print_final_stats=1
         "-artifact_prefix=${WORK}/artifacts/")
if(DICT)
    list(APPEND args "-dict=${DICT}")
endif()
set(log "${WORK}/fuzz.log")
execute_process(COMMAND "${FUZZER}" ${args} "${WORK}/corpus"
                RESULT_VARIABLE rc OUTPUT_FILE "${log}" ERROR_FILE "${log}")

if(NOT rc EQUAL 0)
    # The report of a finding is at the end of the log; the start is the coverage progress.
    file(READ "${log}" text)
    string(LENGTH "${text}" length)
    set(from 0)
    if(length GREATER 8000)
        math(EXPR from "${length} - 8000")
    endif()
    string(SUBSTRING "${text}" ${from} -1 tail)
    message("${tail}")
    file(GLOB findings "${WORK}/artifacts/*")
    message(FATAL_ERROR "${FUZZER} failed (exit ${rc}); input: ${findings}; log: ${log}")
endif()
file(STRINGS "${log}" summary REGEX "^(Done |stat::number_of_executed_units|stat::new_units_added)")
list(JOIN summary "\n" summary)
message("${summary}")
