ts_add_fuzzer(crypt_open ${CMAKE_CURRENT_SOURCE_DIR}/crypt_open.cpp LIBS ts_crypt)
