ef_test(engine_web_tests engine/web LIBS ef_web)
