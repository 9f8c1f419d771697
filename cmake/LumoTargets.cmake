# One shared library per folder of sources; every .cpp under the folder belongs to it.
function(lumo_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  # Calls inside a library may bind directly; nothing interposes the platform's own symbols.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
endfunction()

# One GoogleTest program per test folder; every .cpp under it is a test source.
function(lumo_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${ARGN})
  target_compile_definitions(${name} PRIVATE LUMO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
