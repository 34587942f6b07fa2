# The online screens: table tests of names and the word filter, and end-to-end
# matches between the real room server and headless game processes.
ef_test(game_online_tests game/online LIBS ef_game_setup ef_game_levels ef_loadgen nlohmann_json::nlohmann_json)
add_dependencies(game_online_tests emberfrost emberfrost-server)
target_include_directories(game_online_tests PRIVATE ${CMAKE_SOURCE_DIR})
