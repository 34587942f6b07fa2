ef_test(engine_audio_tests engine/audio LIBS ef_audio)
