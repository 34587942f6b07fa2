ef_test(engine_render_tests engine/render LIBS ef_render)
