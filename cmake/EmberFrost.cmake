# Libraries that register component types from static initialisers must reach
# every program whole, even when nothing names their objects: they are always
# linked as whole archives, wherever they are used.
function(ef_wrap_libs out)
  get_property(component_libs GLOBAL PROPERTY EF_COMPONENT_LIBS)
  set(result)
  foreach(lib ${ARGN})
    if(lib IN_LIST component_libs)
      list(APPEND result "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      list(APPEND result ${lib})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ef_library(NAME DIR [COMPONENTS] [DEPS ...]): a static library of every .cpp under DIR.
function(ef_library name dir)
  cmake_parse_arguments(EF "COMPONENTS" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  ef_wrap_libs(deps ${EF_DEPS})
  target_link_libraries(${name} PUBLIC ${deps})
  if(EF_COMPONENTS)
    set_property(GLOBAL APPEND PROPERTY EF_COMPONENT_LIBS ${name})
  endif()
endfunction()

# Whether `lib` is among the libraries that `from` links, at any depth.
function(ef_pulls_in from lib result)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT TARGET ${from})
    return()
  endif()
  get_target_property(deps ${from} LINK_LIBRARIES)
  if(NOT deps)
    return()
  endif()
  foreach(dep ${deps})
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:WHOLE_ARCHIVE,(.*)>$" "\\1" dep "${dep}")
    if(dep STREQUAL lib)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    ef_pulls_in(${dep} ${lib} deeper)
    if(deeper)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# ef_link(TARGET libs...): links programs, keeping component libraries whole. A
# library another listed one already pulls in is left out, since naming a whole
# archive twice defines everything in it twice.
function(ef_link target)
  set(wanted ${ARGN})
  list(REMOVE_DUPLICATES wanted)
  set(top)
  foreach(lib ${wanted})
    set(pulled FALSE)
    foreach(other ${wanted})
      if(NOT other STREQUAL lib)
        ef_pulls_in(${other} ${lib} found)
        if(found)
          set(pulled TRUE)
        endif()
      endif()
    endforeach()
    if(NOT pulled)
      list(APPEND top ${lib})
    endif()
  endforeach()
  ef_wrap_libs(libs ${top})
  target_link_libraries(${target} PRIVATE ${libs})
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
