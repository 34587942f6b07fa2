ef_test(engine_ui_tests engine/ui LIBS ef_ui)
