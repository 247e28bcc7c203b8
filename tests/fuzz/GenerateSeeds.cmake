# Runs a seed generator of a fuzz target into a fresh folder:
#
#   cmake -DFOLDER=<folder> -P GenerateSeeds.cmake -- <generator> [<argument>...]
#
# The folder is emptied first and given to the generator as its last argument.
set(command "")
set(after_separator FALSE)
foreach(i RANGE ${CMAKE_ARGC})
  if(after_separator AND DEFINED CMAKE_ARGV${i})
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT FOLDER OR command STREQUAL "")
  message(FATAL_ERROR "usage: cmake -DFOLDER=<folder> -P GenerateSeeds.cmake -- <generator> [<argument>...]")
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND ${command} "${FOLDER}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The seed generator failed (${result}): ${command}")
endif()
