# Warning flags for the project's own targets: gyr_target_warnings(<target>).
function(gyr_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wformat=2)
  if(GYR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
