# Debian has no MinGW builds of GoogleTest and cJSON, so they are built from its source packages.

set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(cjson_folder ${PROJECT_BINARY_DIR}/cjson-source)
if(NOT EXISTS ${cjson_folder}/cjson/cJSON.c)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-cjson ${cjson_folder} COMMAND_ERROR_IS_FATAL ANY)
endif()
add_library(cjson STATIC ${cjson_folder}/cjson/cJSON.c)
target_include_directories(cjson SYSTEM PUBLIC ${cjson_folder})
target_compile_definitions(cjson PUBLIC CJSON_HIDE_SYMBOLS PRIVATE ENABLE_LOCALES)
target_compile_options(cjson PRIVATE -w)
