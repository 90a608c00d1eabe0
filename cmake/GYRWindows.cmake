# Windows builds: every program and DLL of the build goes into one folder, bin/,
# so that a program finds the DLLs it loads beside itself, as Windows looks for
# them; the compiler's runtime DLLs (C++ standard library, libgcc, winpthreads)
# are copied there too, and installed beside the library's DLLs. One runtime
# for every module: the library, the platform stand-in and the translator share
# the C++ runtime that objects and exceptions cross between them with.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
file(MAKE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

set(GYR_WINDOWS_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll} (got '${path}')")
  endif()
  get_filename_component(path ${path} REALPATH)
  list(APPEND GYR_WINDOWS_RUNTIME_DLLS ${path})
endforeach()
file(COPY ${GYR_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

# std::min and std::max stay callable in sources that include <windows.h>.
add_compile_definitions(NOMINMAX)
