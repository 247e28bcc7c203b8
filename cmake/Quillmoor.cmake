# qm_add_layer(<library> <folder>...): one static library from every .cpp file
# found in the given folders (relative to the calling CMakeLists.txt).
# Sources are globbed so that adding a file needs no edit here.
function(qm_add_layer name)
  set(sources "")
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer whose folders hold no source yet still builds (and links) as an empty library.
    set(sources "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${sources}" "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# qm_add_test_suite(<executable> <folder>... LIBS <libraries>...): one GoogleTest
# executable from every .cpp file of the given folders, registered with ctest.
function(qm_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QM_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
