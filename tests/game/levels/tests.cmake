ef_test(game_levels_tests game/levels LIBS ef_game_levels)
