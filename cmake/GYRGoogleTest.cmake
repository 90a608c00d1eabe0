# GoogleTest for the suites, as GTest::gtest and GTest::gtest_main: the
# installed package, or, when GYR_GTEST_SOURCE_DIR names GoogleTest's sources
# (Debian's googletest: /usr/src/googletest), built from them with the build's
# own compiler as static libraries. A cross build takes the sources: no
# installed package was built with its compiler.
set(GYR_GTEST_SOURCE_DIR "" CACHE PATH "GoogleTest sources to build the suites' GoogleTest from (empty: the installed package)")

function(gyr_find_googletest)
  if(TARGET GTest::gtest)
    return()
  endif()
  if(NOT GYR_GTEST_SOURCE_DIR)
    find_package(GTest REQUIRED)
    return()
  endif()
  if(NOT EXISTS ${GYR_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GYR_GTEST_SOURCE_DIR=${GYR_GTEST_SOURCE_DIR} holds no GoogleTest sources (Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  set(BUILD_SHARED_LIBS OFF)
  add_subdirectory(${GYR_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()
