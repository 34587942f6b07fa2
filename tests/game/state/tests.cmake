ef_test(game_state_tests game/state LIBS ef_game_state)
