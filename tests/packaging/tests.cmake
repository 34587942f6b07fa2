# Installing and packaging: the real install rules into a temporary DESTDIR, and
# the real Debian packages. Sanitizer builds leave them out: they build only the
# test programs, and installing checks no code.
if(NOT EF_SANITIZE)
  # The installed game starts where a player's does, at the splash, once there is one.
  set(start_scene "")
  if(NOT EXISTS ${EF_ASSETS_DIR}/scenes/splash.json)
    set(start_scene EasyModelv1)
  endif()
  add_test(NAME install_into_destdir
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                   ${CMAKE_SOURCE_DIR}/net/proto/protocol_version.hpp ${start_scene})
  add_test(NAME package_debs COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_into_destdir package_debs PROPERTIES ENVIRONMENT
                                                                    "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                       TIMEOUT 300)
endif()
