# Shared helpers for the project's targets.

# Warnings as errors for our own code only.
# GCC 12 reports false -Wrestrict and -Wstringop-overflow hits inside std::string at -O2 and
# above (GCC bug 105329), so those two stay warnings.
function(redline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-error=restrict -Wno-error=stringop-overflow)
endfunction()

# redline_library(NAME <target> DIR <folder> [INCLUDE <dir>] [DEPS ...] [PUBLIC_DEPS ...])
# Every .cpp below DIR becomes part of the library; headers are included as "<folder>/X.h"
# relative to the folder's parent (engine/ or game/) unless INCLUDE names another root.
function(redline_library)
  cmake_parse_arguments(ARG "" "NAME;DIR;INCLUDE" "DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  get_filename_component(parent "${ARG_DIR}" DIRECTORY)
  if(ARG_INCLUDE)
    set(parent "${ARG_INCLUDE}")
  endif()
  if(NOT sources)
    # Header-only for now.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE "${parent}")
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
    return()
  endif()
  add_library(${ARG_NAME} ${sources})
  target_include_directories(${ARG_NAME} PUBLIC "${parent}")
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  redline_warnings(${ARG_NAME})
endfunction()

# redline_test(NAME <target> SOURCES ... LIBS ...): one GoogleTest program, its cases known to CTest.
function(redline_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  redline_warnings(${ARG_NAME})
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
