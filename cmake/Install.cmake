# What `cmake --install` gives: the libraries, the public headers, the example rack and the CMake package.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(header_folder ${CMAKE_INSTALL_INCLUDEDIR}/relvou)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/relvou)
set(rack_folder ${CMAKE_INSTALL_DATADIR}/relvou/rack)

# The libraries look for each other side by side.
if(WIN32)
  set(library_folder ${CMAKE_INSTALL_BINDIR})
else()
  set(library_folder ${CMAKE_INSTALL_LIBDIR})
endif()
set(linked_libraries relvou relvou_platform gxrt)
set(loaded_libraries relvou_simulator vrx vrxutils)
# They do so in the build tree too: a run path of the build's own would be padded with empty entries, room for the
# installation to write its own in, and the loader takes an empty entry for the current folder.
set_target_properties(${linked_libraries} ${loaded_libraries} PROPERTIES
  INSTALL_RPATH $ORIGIN BUILD_WITH_INSTALL_RPATH ON)
# A program is built for one minor version, as the package says, so that is what its soname names. gxrt.dll keeps its
# name, since the library looks for it by that name.
if(NOT WIN32)
  set_target_properties(relvou relvou_platform PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
endif()
set_target_properties(relvou_platform PROPERTIES EXPORT_NAME platform)
target_compile_features(relvou_platform INTERFACE cxx_std_20)

install(TARGETS ${linked_libraries} EXPORT relvou INCLUDES DESTINATION ${header_folder})
install(TARGETS ${loaded_libraries} LIBRARY DESTINATION ${library_folder})
# Without the locks of any process that has used the build's rack: each copy makes its own.
install(DIRECTORY ${PROJECT_BINARY_DIR}/rack/ DESTINATION ${rack_folder} PATTERN run EXCLUDE)

configure_file(cmake/InstallHeaders.cmake.in InstallHeaders.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/InstallHeaders.cmake)

configure_package_config_file(cmake/relvouConfig.cmake.in relvouConfig.cmake
  INSTALL_DESTINATION ${package_folder} PATH_VARS rack_folder NO_SET_AND_CHECK_MACRO)
write_basic_package_version_file(relvouConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(EXPORT relvou NAMESPACE relvou:: FILE relvouTargets.cmake DESTINATION ${package_folder})
install(FILES ${PROJECT_BINARY_DIR}/relvouConfig.cmake ${PROJECT_BINARY_DIR}/relvouConfigVersion.cmake
  DESTINATION ${package_folder})
