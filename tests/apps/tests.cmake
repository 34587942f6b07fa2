ef_test(app_runner_tests apps LIBS ef_game_setup nlohmann_json::nlohmann_json)
add_dependencies(app_runner_tests emberfrost)
target_include_directories(app_runner_tests PRIVATE ${CMAKE_SOURCE_DIR})
