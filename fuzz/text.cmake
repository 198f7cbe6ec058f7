ts_add_fuzzer(text_extract ${CMAKE_CURRENT_SOURCE_DIR}/text_extract.cpp LIBS ts_text)
ts_add_fuzzer(content_replay ${CMAKE_CURRENT_SOURCE_DIR}/content_replay.cpp LIBS ts_text)
