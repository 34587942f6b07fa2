ef_test(game_wardrobe_tests game/wardrobe LIBS ef_game_setup ef_game_wardrobe ef_game_ads ef_web)
