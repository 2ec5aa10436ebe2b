# Builds the fuzzers with clang in a build folder of their own and runs each
# for a bounded time through its CTest. Run with cmake -P and
#   -DSOURCE_DIR=<repo> -DBINARY_DIR=<build folder> -DCLANG=<clang> -DCLANGXX=<clang++> -DSECONDS=<per fuzzer>
foreach(required SOURCE_DIR BINARY_DIR CLANG CLANGXX SECONDS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunFuzzers.cmake needs -D${required}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed: ${command}")
  endif()
endfunction()

# Shares the machine with other builds: at most four compile jobs.
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_PHYSICAL_CORES)
if(jobs LESS 1)
  set(jobs 1)
elseif(jobs GREATER 4)
  set(jobs 4)
endif()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=${CLANG} -DCMAKE_CXX_COMPILER=${CLANGXX}
    -DYB_BUILD_FUZZ=ON -DYB_SANITIZE=ON -DYB_BUILD_BENCH=OFF -DYB_FUZZ_SECONDS=${SECONDS})
run(${CMAKE_COMMAND} --build ${BINARY_DIR} --target yb_fuzzers -j ${jobs})
run(${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} -L fuzz -j 3 --output-on-failure)
