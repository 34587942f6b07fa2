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
  if(TARGET ef_sanitizer_defaults)
    target_link_libraries(${target} PRIVATE ef_sanitizer_defaults)
  endif()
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
  # Declared once the whole tree is configured, when the thread sanitizer build
  # can tell which programs run threads (a deferred call reads its arguments when
  # it runs, hence the EVAL).
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
                            CALL ef_discover_tests [[${name}]] [[${CMAKE_CURRENT_BINARY_DIR}]])")
endfunction()

# The tests of one program, listed when ctest runs rather than when the program
# is built, so tests drawn from the assets (a level's solution) appear as soon as
# their files do. `test_programs` builds every program whose tests are declared;
# the thread sanitizer build declares only those of programs that run threads.
function(ef_discover_tests name workdir)
  if(EF_SANITIZE STREQUAL "thread")
    ef_runs_threads(${name} threads)
    if(NOT threads)
      return()
    endif()
  endif()
  add_dependencies(test_programs ${name})
  # A report that a program started by the test prints fails the test too.
  set(reports)
  if(EF_SANITIZE)
    set(reports FAIL_REGULAR_EXPRESSION "ERROR: (Address|Leak)Sanitizer|runtime error:|WARNING: ThreadSanitizer")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${workdir}
                       PROPERTIES ${reports} ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
