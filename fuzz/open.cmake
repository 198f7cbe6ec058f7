ts_add_fuzzer(load_document ${CMAKE_CURRENT_SOURCE_DIR}/load_document.cpp LIBS ts_cos)
