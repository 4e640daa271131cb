# Gives the targets cjson, ZLIB::ZLIB, GTest::gmock and GTest::gtest_main.

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

if(CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/CrossDependencies.cmake)
else()
  find_package(cJSON REQUIRED)
  find_package(GTest REQUIRED)
endif()
