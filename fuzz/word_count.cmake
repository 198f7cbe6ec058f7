ts_add_fuzzer(word_count ${CMAKE_CURRENT_SOURCE_DIR}/word_count.cpp LIBS ts_ui)
