# The file decoders' fuzz targets need clang's libFuzzer: a short run in their own
# small build, skipped when clang++ is not installed.
add_test(NAME files_fuzz_smoke
         COMMAND ${CMAKE_SOURCE_DIR}/fuzz/fuzz_smoke.sh ${CMAKE_SOURCE_DIR} fuzz/files ${CMAKE_BINARY_DIR}/fuzz-files 8
                 fuzz_level_file=fuzz/files/seeds/level fuzz_scene_file=fuzz/files/seeds/scene
                 fuzz_input_script=fuzz/files/seeds/input fuzz_translation_file=fuzz/files/seeds/translation
                 fuzz_friend_file=fuzz/files/seeds/friends)
set_tests_properties(files_fuzz_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# The downloaded-picture decoder's fuzz target, the same way.
add_test(NAME web_fuzz_smoke
         COMMAND ${CMAKE_SOURCE_DIR}/fuzz/fuzz_smoke.sh ${CMAKE_SOURCE_DIR} fuzz/web ${CMAKE_BINARY_DIR}/fuzz-web 8
                 fuzz_picture=fuzz/web/seeds/picture)
set_tests_properties(web_fuzz_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
