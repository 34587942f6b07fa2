ef_test(game_menu_tests game/menu LIBS ef_game_setup ef_game_menu ef_ui)
