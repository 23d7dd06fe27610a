# game_library(<name> DIR <folder> [DEPS ...]): a static library of every .cpp under <folder>.
# Each subsystem folder owns its sources; adding a file needs no CMake edit.
function(game_library name)
  cmake_parse_arguments(GL "" "DIR;EXCLUDE" "DEPS;PCH" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${GL_DIR}/*.cpp)
  # EXCLUDE: a pattern of sources another target builds (the developer-only code).
  if(GL_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${GL_EXCLUDE}")
  endif()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${GL_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${GL_DEPS})
  if(GL_PCH)
    target_precompile_headers(${name} PRIVATE ${GL_PCH})
    game_pch_checksum(${name} ${GL_PCH})
  endif()
endfunction()

# ccache hashes a .pch file's checksum file (CCACHE_PCH_EXTSUM) in place of the .pch, whose bytes
# hold the build folder's path. The checksum stands for what the .pch is made of: its header list,
# the compiler and standard library, the libraries' versions; the flags are hashed with each user.
function(game_pch_checksum name)
  string(SHA256 sum "${ARGN};${CMAKE_CXX_COMPILER_ID};${CMAKE_CXX_COMPILER_VERSION};\
${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES};${fmt_VERSION};${nlohmann_json_VERSION};${GTest_VERSION}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch.sum "${sum}\n")
endfunction()

# game_test(<name> DIR <folder> DEPS ...): one GoogleTest binary per test folder, with the shared
# main of tests/support (game_test_support: it fails a test whose log holds an assertion failure).
# ctest names are the GoogleTest names ("Suite.Test/RowName"), without the parameter's printed value.
function(game_test name)
  cmake_parse_arguments(GT "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${GT_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${GT_DEPS} game_test_support)
  # GAME_SOURCE_DIR comes with the precompiled header, from one shared object (tests/support).
  set(pch <gtest/gtest.h> <nlohmann/json.hpp> <string> <vector> [["tests/support/SourceDir.h"]])
  target_precompile_headers(${name} PRIVATE ${pch})
  game_pch_checksum(${name} ${pch})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()
