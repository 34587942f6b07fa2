ef_bench(bench_level LIBS ef_game_setup ef_bench_alloc)
target_compile_definitions(bench_level PRIVATE EF_BENCH_ASSETS="${CMAKE_SOURCE_DIR}/assets")
