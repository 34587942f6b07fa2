ef_test(net_tests net LIBS ef_game_online ef_net_client ef_net_local ef_net_server ef_net_proto ef_physics)

# The decoder's fuzz target needs clang's libFuzzer: a short run in its own
# small clang build when clang++ is there, skipped otherwise.
add_test(NAME net_decoder_fuzz_smoke
         COMMAND ${CMAKE_SOURCE_DIR}/fuzz/fuzz_smoke.sh ${CMAKE_SOURCE_DIR} fuzz/net ${CMAKE_BINARY_DIR}/fuzz-net 20
                 fuzz_net_decoder=fuzz/net/seeds)
set_tests_properties(net_decoder_fuzz_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The client library is what a client needs: no room server, no SQLite.
add_test(NAME net_client_links_no_server
         COMMAND ${CMAKE_SOURCE_DIR}/tests/net/client_links_no_server.sh ${CMAKE_NM} $<TARGET_FILE:ef_net_client>
                 $<TARGET_FILE:ef_net_server>)
