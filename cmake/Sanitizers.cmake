# EF_SANITIZE=address builds everything with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer; EF_SANITIZE=thread builds with ThreadSanitizer and
# keeps only the tests that run threads (the room server, the network). Every
# report stops the program with a non-zero exit, so a report fails its test.
set(EF_SANITIZE "" CACHE STRING "Sanitizer build: address, thread or empty")
set_property(CACHE EF_SANITIZE PROPERTY STRINGS "" address thread)

if(EF_SANITIZE STREQUAL "address")
  set(ef_sanitize_flags -fsanitize=address,undefined)
elseif(EF_SANITIZE STREQUAL "thread")
  set(ef_sanitize_flags -fsanitize=thread)
elseif(NOT EF_SANITIZE STREQUAL "")
  message(FATAL_ERROR "EF_SANITIZE must be address, thread or empty, not '${EF_SANITIZE}'")
endif()

if(EF_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "EF_SANITIZE needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(${ef_sanitize_flags} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(${ef_sanitize_flags})

  # The options and suppressions are compiled into every program, so they hold
  # for ctest's test discovery, for the tests and for the binaries tests start.
  # Suppressions name third-party libraries only; each entry says why.
  set(EF_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)
  set(EF_TSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/tsan.supp)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp.in
                 ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp @ONLY)
  add_library(ef_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
endif()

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

# Whether a test program runs threads of ours: it links the thread library
# (the embedded room server does) or starts the server binary.
function(ef_runs_threads program result)
  ef_pulls_in(${program} Threads::Threads threads)
  get_target_property(deps ${program} MANUALLY_ADDED_DEPENDENCIES)
  if(threads OR (deps AND "emberfrost-server" IN_LIST deps))
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
