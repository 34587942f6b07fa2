ef_bench(bench_level LIBS ef_game_play ef_game_levels ef_game_localization)
target_compile_definitions(bench_level PRIVATE EF_BENCH_ASSETS="${CMAKE_SOURCE_DIR}/assets")
