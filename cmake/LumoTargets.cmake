# The build tree's include root: <binary>/include/lumo/<folder> links to each library's source folder,
# so that code inside and outside the project includes "lumo/platform/rtl/System.h" as it does from
# an installed prefix, and nothing else of the source tree is reachable that way.
set(LUMO_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# One shared library per folder of sources; every .cpp under the folder belongs to it and every .h is
# installed under include/lumo/<folder>. The exported name drops the "Lumo" prefix: Lumo::Runtime.
function(lumo_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} SHARED ${sources})
  string(REGEX REPLACE "^Lumo" "" export_name ${name})
  add_library(Lumo::${export_name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    EXPORT_NAME ${export_name}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
    INSTALL_RPATH "$ORIGIN")
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${LUMO_INCLUDE_ROOT}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PUBLIC ${ARGN})
  # Calls inside a library may bind directly; nothing interposes the platform's own symbols. Calls
  # into another library jump through its address table without a PLT stub: the engine calls into
  # the framework several times on every row it scrolls to.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition -fno-plt)

  get_filename_component(source_dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  cmake_path(RELATIVE_PATH source_dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
  set(link ${LUMO_INCLUDE_ROOT}/lumo/${folder})
  cmake_path(GET link PARENT_PATH link_parent)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${source_dir} ${link} SYMBOLIC)

  install(TARGETS ${name} EXPORT LumoTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development COMPONENT Runtime)
  install(DIRECTORY ${source_dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumo/${folder} COMPONENT Development
    FILES_MATCHING PATTERN "*.h")
endfunction()

# A design-time package that the IDE host unloads and may load again. GCC marks the statics of
# inline functions as GNU unique symbols, and the loader never unmaps a library that has one: a
# reload would run its initializations again over the state of the first load.
function(lumo_design_package target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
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
