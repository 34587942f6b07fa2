ef_bench(bench_startup)
target_compile_definitions(bench_startup PRIVATE EF_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(bench_startup emberfrost)
