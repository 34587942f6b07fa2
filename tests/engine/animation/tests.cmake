ef_test(engine_animation_tests engine/animation LIBS ef_core ef_animation)
