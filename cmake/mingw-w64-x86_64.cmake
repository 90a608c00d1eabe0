# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 toolchain
# (g++-mingw-w64-x86-64-posix, mingw-w64): the posix thread model, which
# std::thread and std::mutex need. Programs of the build run under Wine
# (wine64) through cmake/gyr-wine, which is what CTest and the test discovery
# start them with.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GYR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GYR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GYR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${GYR_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GYR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/gyr-wine ${CMAKE_BINARY_DIR}/wine-prefix)
