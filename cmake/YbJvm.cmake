# yb_jvm_environment(VAR): the environment a test that starts a JVM needs. The
# JVM is not built with the sanitizers: under them their runtimes must be
# loaded first, and the JVM's own SIGSEGV tricks left to it.
function(yb_jvm_environment var)
  set(environment "")
  if(YB_SANITIZE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so OUTPUT_VARIABLE ubsan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(environment "LD_PRELOAD=${asan_runtime}:${ubsan_runtime}" "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
  endif()
  set(${var} "${environment}" PARENT_SCOPE)
endfunction()
