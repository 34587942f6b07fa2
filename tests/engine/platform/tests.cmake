ef_test(engine_platform_tests engine/platform LIBS ef_platform)
