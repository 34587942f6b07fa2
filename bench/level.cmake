ef_bench(bench_level LIBS ef_game_setup)
target_compile_definitions(bench_level PRIVATE EF_BENCH_ASSETS="${CMAKE_SOURCE_DIR}/assets")
