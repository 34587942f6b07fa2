# ef_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
function(ef_library name dir)
  cmake_parse_arguments(EF "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${EF_DEPS})
endfunction()

# ef_link(TARGET libs...): links a program. Component types reach a program
# through the registration lists it calls, so plain static linking is enough.
function(ef_link target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# ef_test(NAME DIR LIBS...): one GoogleTest program of every .cpp under tests/DIR.
function(ef_test name dir)
  cmake_parse_arguments(EF "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  ef_link(${name} ${EF_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE EF_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets"
                                             EF_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                             EF_BUILD_DIR="${CMAKE_BINARY_DIR}")
  # Listed when ctest runs, not when the program is built, so tests drawn from the
  # assets (a level's solution) appear as soon as their files do.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
