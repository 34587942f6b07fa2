ef_bench(bench_frame LIBS ef_core)
