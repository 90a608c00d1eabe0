# Install rules and package export: headers, the three shared libraries (the
# library and the platform stand-in it links), a CMake package with a version
# file giving GYRXlatorToolsimp::GYRXlatorToolsimp, and a pkg-config file.
include(CMakePackageConfigHelpers)

set(GYR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/GYRXlatorToolsimp)

# The installed libraries find each other beside themselves, wherever the prefix is.
set_target_properties(GYRXlatorToolsimp GYRModeler GYRSystem PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS GYRXlatorToolsimp GYRSystem GYRModeler
                SysCore SysText GeoObjects GeoOps MathCore ModelServices TopoOps
  EXPORT GYRXlatorToolsimpTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/GYRXlatorToolsimp)

# The platform stand-in's headers that callers may use. Not installed: the
# modeler's own internals (GYRModelerBuilder.h, GYRModelerQuadrature.h,
# GYRModelerSpline.h) and what only tests use, fault injection
# (GYRModelerFaults.h) and the native-file reader (GYRNRVDReader.h).
foreach(dir Platform/System Platform/Modeler)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/GYRXlatorToolsimp/Platform
    FILES_MATCHING PATTERN "*.h"
    PATTERN "GYRModelerBuilder.h" EXCLUDE
    PATTERN "GYRModelerQuadrature.h" EXCLUDE
    PATTERN "GYRModelerSpline.h" EXCLUDE
    PATTERN "GYRModelerFaults.h" EXCLUDE
    PATTERN "GYRNRVDReader.h" EXCLUDE)
endforeach()

# Windows: the compiler's runtime DLLs beside the library's (GYRWindows.cmake).
if(WIN32)
  install(FILES ${GYR_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT GYRXlatorToolsimpTargets
  NAMESPACE GYRXlatorToolsimp::
  DESTINATION ${GYR_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/GYRXlatorToolsimpConfig.cmake.in
  ${PROJECT_BINARY_DIR}/GYRXlatorToolsimpConfig.cmake
  INSTALL_DESTINATION ${GYR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/GYRXlatorToolsimpConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/GYRXlatorToolsimpConfig.cmake
              ${PROJECT_BINARY_DIR}/GYRXlatorToolsimpConfigVersion.cmake
  DESTINATION ${GYR_CMAKE_DIR})

file(RELATIVE_PATH GYR_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/GYRXlatorToolsimp.pc.in
  ${PROJECT_BINARY_DIR}/GYRXlatorToolsimp.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/GYRXlatorToolsimp.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
