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

# ef_link(TARGET libs...): links programs, keeping component libraries whole.
function(ef_link target)
  ef_wrap_libs(libs ${ARGN})
  target_link_libraries(${target} PRIVATE ${libs})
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
