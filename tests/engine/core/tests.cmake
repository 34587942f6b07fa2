ef_test(engine_core_tests engine/core LIBS ef_core ef_input)
