# The file decoders' fuzz targets need clang's libFuzzer: a short run in their own
# small build, skipped when clang++ is not installed.
add_test(NAME files_fuzz_smoke
         COMMAND ${CMAKE_SOURCE_DIR}/fuzz/files_fuzz_smoke.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/fuzz-files 8)
set_tests_properties(files_fuzz_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
