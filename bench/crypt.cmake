ts_add_benchmark(crypt_ops ${CMAKE_CURRENT_SOURCE_DIR}/crypt_ops.cpp LIBS ts_crypt)
