# How the layers, test suites and fuzz targets are built. Sources are globbed
# per folder, so adding a file needs no edit here.
#
# Build speed (the asan preset, which CI builds, turns both on):
#   QM_UNITY_BUILD          compiles the sources of each layer and test suite
#                           in batches of about QM_UNITY_BATCH_SIZE files (4
#                           to 8 on average), one translation unit per batch.
#                           A file's batch follows from a hash of its path, and
#                           the number of batches is a power of two that
#                           doubles as the target grows: a new file joins one
#                           batch, and files already there never get other
#                           neighbours (doubling only splits batches). Files of
#                           one batch share their anonymous namespaces, file
#                           statics and "using namespace" lines: a clash there
#                           names the new file's batch. Rename the name, keep
#                           the file out with the source property
#                           SKIP_UNITY_BUILD_INCLUSION, or pass NO_UNITY for a
#                           whole layer or suite. The release preset builds
#                           without batches, so an include a file misses still
#                           shows there. QM_UNITY_BY_FOLDER batches each
#                           folder's files apart (the plain check in CI: its
#                           call check reads a batch as one folder).
#   QM_PRECOMPILED_HEADERS  precompiles GoogleTest, GoogleMock, the standard
#                           headers the tests use and the foundation's most
#                           included headers once, for every test suite (PCH
#                           adds more for one suite, which then precompiles
#                           its own set).

option(QM_UNITY_BUILD "Compile layers and test suites in batches of files" OFF)
set(QM_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch of a unity build")
option(QM_UNITY_BY_FOLDER "Batch each folder's files apart (no batch mixes folders)" OFF)
option(QM_PRECOMPILED_HEADERS "Precompile the headers every test includes" OFF)
# Flags for the code under tests/ only, after the build's own: the asan preset
# compiles the tests' own code at -O0 (half the compile time of -O1 with the
# sanitizers) and with only those UBSan checks that cost little there (loaded
# bools and enums, a missing return, unreachable code, indexes, shifts,
# divisions by zero): the checks at every call, dereference and arithmetic
# operation (vptr, null, pointer and integer overflow) took over a third of a
# test batch's compile time. AddressSanitizer keeps watching the tests' code;
# the libraries they test keep the build's -O1 and every check.
set(QM_TEST_FLAGS "" CACHE STRING "Compile flags for the code under tests/ (after the build's flags)")

# Headers precompiled for every test suite.
set(QM_TEST_PRECOMPILED_HEADERS
    <gtest/gtest.h>
    <gmock/gmock.h>
    <algorithm>
    <cstdint>
    <cstring>
    <filesystem>
    <fstream>
    <functional>
    <map>
    <memory>
    <sstream>
    <string>
    <vector>
    [["foundation/Buffer.h"]]
    [["foundation/Logger.h"]]
    [["foundation/StreamReader.h"]]
    [["foundation/StreamWriter.h"]]
    [["foundation/String.h"]]
    [["tests/support/CheckFailure.h"]])

# With QM_PRECOMPILED_HEADERS, the target compiles after the test headers: a
# suite that adds headers of its own (the rest of ARGN) precompiles them all;
# every other suite reuses the one precompiled set of test_headers
# (tests/CMakeLists.txt), made once instead of once per suite. -Winvalid-pch
# turns a set the compiler would quietly skip (other flags) into an error.
function(qm_use_test_headers target)
  if(NOT QM_PRECOMPILED_HEADERS)
    return()
  endif()
  if(ARGN)
    target_precompile_headers(${target} PRIVATE ${QM_TEST_PRECOMPILED_HEADERS} ${ARGN})
  else()
    target_precompile_headers(${target} REUSE_FROM test_headers)
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# The number of batches for count files: a power of two, doubling as the files grow.
function(qm_unity_batches out count)
  set(batches 1)
  while(batches LESS 4096)
    math(EXPR room "${batches} * ${QM_UNITY_BATCH_SIZE}")
    if(NOT room LESS count)
      break()
    endif()
    math(EXPR batches "${batches} * 2")
  endwhile()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# Batches the target's sources unless unity builds are off or no_unity is set.
# With QM_UNITY_BY_FOLDER each folder's files are batched apart, so that no
# batch mixes folders (the call check reads each batch as one folder).
function(qm_apply_unity target no_unity)
  if(NOT QM_UNITY_BUILD OR no_unity)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(paths "")
  set(folders "")
  foreach(source IN LISTS sources)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${source}")
    list(APPEND paths "${path}")
    set(folder "")
    if(QM_UNITY_BY_FOLDER)
      get_filename_component(folder "${path}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "${folder}_" folder)
    endif()
    list(APPEND folders "${folder}")
    if(NOT DEFINED "count_${folder}")
      set("count_${folder}" 0)
    endif()
    math(EXPR "count_${folder}" "${count_${folder}} + 1")
  endforeach()
  foreach(source path folder IN ZIP_LISTS sources paths folders)
    qm_unity_batches(batches ${count_${folder}})
    string(MD5 hash "${path}")
    string(SUBSTRING "${hash}" 0 6 prefix)
    math(EXPR batch "0x${prefix} % ${batches}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${folder}batch${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A class of one file that uses a type from another file's anonymous
    # namespace is fine once they share a batch.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(qm_glob_sources out)
  set(sources "")
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# qm_add_layer(<library> [NO_UNITY] <folder>...): one static library from every
# .cpp file found in the given folders (relative to the calling CMakeLists.txt).
function(qm_add_layer name)
  cmake_parse_arguments(ARG "NO_UNITY" "" "" ${ARGN})
  qm_glob_sources(sources ${ARG_UNPARSED_ARGUMENTS})
  if(NOT sources)
    # A layer whose folders hold no source yet still builds (and links) as an empty library.
    set(sources "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${sources}" "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  qm_apply_unity(${name} "${ARG_NO_UNITY}")
endfunction()

# A test's time limit (ctest's TIMEOUT, and the test preset's for the tests
# without one) catches a hang only: an hour, many times what the longest test
# (a shard of a suite, a campaign level) takes on a machine loaded many times
# over. No test bounds the clock's time otherwise.
set(QM_HANG_LIMIT 3600)

# qm_add_test_suite(<executable> [NO_UNITY] <folder>... LIBS <libraries>...
#                   [PCH <headers>...] [WHOLE_SHARDS <n>]): one GoogleTest
# executable from every .cpp file of the given folders, registered with ctest
# test by test (label "single", for running one test by name), and once more as
# a whole ("<executable>.whole": every test in one process, in a shuffled
# order, with the leak check), so the suite keeps passing as one process.
# scripts/test.sh runs the whole runs only (-LE single): they hold every test,
# and each single test would pay a process start and a discovery again. With WHOLE_SHARDS the whole run is cut into n
# processes that run side by side ("<executable>.whole.<i>", GoogleTest's
# shards: each test in one of them), for a suite too long for one process.
function(qm_add_test_suite name)
  cmake_parse_arguments(ARG "NO_UNITY" "WHOLE_SHARDS" "LIBS;PCH" ${ARGN})
  qm_glob_sources(sources ${ARG_UNPARSED_ARGUMENTS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support)
  qm_apply_unity(${name} "${ARG_NO_UNITY}")
  qm_use_test_headers(${name} ${ARG_PCH})
  set(environment "QM_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  # LeakSanitizer's check at exit costs a tenth of a second per process: the
  # whole-suite run checks every test for leaks, the single tests skip it.
  # Listing an instrumented binary on a loaded machine can take longer than
  # the 5 s ctest allows by default.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "${environment}"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0"
               LABELS single)
  # The longest entries: started first, so a parallel run does not wait for them at the end.
  if(ARG_WHOLE_SHARDS)
    math(EXPR last "${ARG_WHOLE_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.whole.${shard} COMMAND ${name} --gtest_shuffle WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
      set_tests_properties(${name}.whole.${shard} PROPERTIES
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_WHOLE_SHARDS};GTEST_SHARD_INDEX=${shard}"
        COST 100000)
    endforeach()
  else()
    add_test(NAME ${name}.whole COMMAND ${name} --gtest_shuffle WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT "${environment}" COST 100000)
  endif()
endfunction()

# qm_add_release_set(<folder>...): the target "release_set", every program and
# library the given folders (and the folders below them) define, but not the
# Data (the target "content"): what the release preset compiles, for a build
# that also has the tests configured (scripts/plain_check.sh builds it with the
# release preset's flags and warnings as errors).
function(qm_add_release_set)
  set(targets "")
  # The given folders this configuration has (no bench/ without QM_BUILD_BENCH).
  get_property(configured DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  set(folders "")
  foreach(folder IN LISTS ARGN)
    if("${PROJECT_SOURCE_DIR}/${folder}" IN_LIST configured)
      list(APPEND folders "${PROJECT_SOURCE_DIR}/${folder}")
    endif()
  endforeach()
  while(folders)
    list(POP_FRONT folders folder)
    get_property(found DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS found)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
        list(APPEND targets ${target})
      endif()
    endforeach()
    get_property(below DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${below})
  endwhile()
  add_custom_target(release_set DEPENDS ${targets})
endfunction()
