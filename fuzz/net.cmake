ef_fuzz(fuzz_net_decoder ${CMAKE_CURRENT_SOURCE_DIR}/net_decoder_fuzz.cpp ef_net_server)
