ef_test(app_runner_tests apps LIBS nlohmann_json::nlohmann_json)
add_dependencies(app_runner_tests emberfrost)
