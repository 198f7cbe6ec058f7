ts_add_fuzzer(text_extract ${CMAKE_CURRENT_SOURCE_DIR}/text_extract.cpp LIBS ts_text)
