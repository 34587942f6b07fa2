ef_test(engine_resources_tests engine/resources LIBS ef_resources)
