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

# Compiles resources into a library: triples of type (BITMAP, RCDATA, or FORM for a form file in
# its text form, stored as RCDATA in the binary form), resource name and file of the source tree.
function(lumo_resources target)
  set(manifest "")
  set(depends "")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args type name file)
    set(path ${PROJECT_SOURCE_DIR}/${file})
    if(type STREQUAL "FORM")
      set(binary ${CMAKE_CURRENT_BINARY_DIR}/resources/${name}.bin)
      add_custom_command(OUTPUT ${binary}
        COMMAND lumo_form_to_binary ${path} ${binary}
        DEPENDS lumo_form_to_binary ${path}
        COMMENT "Form resource ${name}")
      set(type RCDATA)
      set(path ${binary})
    endif()
    string(APPEND manifest "${type};${name};${path}\n")
    list(APPEND depends ${path})
  endwhile()
  set(manifest_file ${CMAKE_CURRENT_BINARY_DIR}/resources/${target}.txt)
  file(WRITE ${manifest_file}.new "${manifest}")
  file(COPY_FILE ${manifest_file}.new ${manifest_file} ONLY_IF_DIFFERENT)
  file(REMOVE ${manifest_file}.new)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/resources/${target}Resources.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest_file} -DMODULE=${target} -DOUTPUT=${source}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${manifest_file} ${depends} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Resources of ${target}")
  target_sources(${target} PRIVATE ${source})
endfunction()
