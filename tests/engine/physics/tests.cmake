ef_test(engine_physics_tests engine/physics LIBS ef_core ef_physics)
