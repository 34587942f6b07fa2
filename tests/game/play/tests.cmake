ef_test(game_play_tests game/play LIBS ef_game_play ef_game_levels ef_game_localization ef_physics ef_ui)
