# test_sim: the headless level harness (no GoogleTest), for sim_tests and the
# benchmarks. Included by tests/sim and by bench/ (where the test folders are
# not configured, test_support_core is made here from the same sources).
if(TARGET test_sim)
  return()
endif()

if(NOT TARGET test_support_core)
  file(GLOB qm_support_core_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/support/*.cpp")
  list(REMOVE_ITEM qm_support_core_sources "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
  add_library(test_support_core STATIC ${qm_support_core_sources})
  target_include_directories(test_support_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(test_support_core PUBLIC towerdefense)
endif()

file(GLOB qm_sim_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/sim/*.cpp")
list(FILTER qm_sim_sources EXCLUDE REGEX ".*Test\\.cpp$")
add_library(test_sim STATIC ${qm_sim_sources})
target_include_directories(test_sim PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(test_sim PUBLIC test_support_core)
qm_apply_unity(test_sim FALSE)
# The start-up parameters and resource paths are read from the content sources.
target_compile_definitions(test_sim PRIVATE QM_SIM_CONTENT_DIR="${PROJECT_SOURCE_DIR}/tools/content/Data")
