ef_bench(bench_render LIBS ef_ui ef_render)
target_compile_definitions(bench_render PRIVATE EF_BENCH_ASSETS="${EF_ASSETS_DIR}")
