ef_test(app_runner_tests apps LIBS ef_game_setup nlohmann_json::nlohmann_json)
add_dependencies(app_runner_tests emberfrost)
