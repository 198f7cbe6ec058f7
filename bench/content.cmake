ts_add_benchmark(content_parse ${CMAKE_CURRENT_SOURCE_DIR}/content_parse.cpp LIBS ts_content)
ts_add_benchmark(tounicode_parse ${CMAKE_CURRENT_SOURCE_DIR}/tounicode_parse.cpp LIBS ts_fonts)
