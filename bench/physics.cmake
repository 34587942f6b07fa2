ef_bench(bench_physics LIBS ef_core ef_physics box2d::box2d)
