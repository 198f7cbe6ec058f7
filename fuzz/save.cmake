ts_add_fuzzer(save_document ${CMAKE_CURRENT_SOURCE_DIR}/save_document.cpp LIBS ts_cos)
