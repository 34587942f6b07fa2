ef_test(game_ads_tests game/ads LIBS ef_game_setup ef_game_ads ef_web)
