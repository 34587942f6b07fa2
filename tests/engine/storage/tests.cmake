ef_test(engine_storage_tests engine/storage LIBS ef_storage)
