ts_add_fuzzer(content_parser ${CMAKE_CURRENT_SOURCE_DIR}/content_parser.cpp LIBS ts_content)
ts_add_fuzzer(number_edits ${CMAKE_CURRENT_SOURCE_DIR}/number_edits.cpp LIBS ts_content)
ts_add_fuzzer(cmap_reader ${CMAKE_CURRENT_SOURCE_DIR}/cmap_reader.cpp LIBS ts_fonts)
