ef_test(engine_input_tests engine/input LIBS ef_input ef_core)
