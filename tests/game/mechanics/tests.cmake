ef_test(game_mechanics_tests game/mechanics LIBS ef_game_mechanics ef_physics ef_render ef_ui ef_core)
