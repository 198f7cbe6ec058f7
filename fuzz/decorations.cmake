ts_add_fuzzer(decorations ${CMAKE_CURRENT_SOURCE_DIR}/decorations.cpp LIBS ts_edit)
ts_add_fuzzer(header_placeholders ${CMAKE_CURRENT_SOURCE_DIR}/header_placeholders.cpp LIBS ts_edit)
ts_add_fuzzer(page_text ${CMAKE_CURRENT_SOURCE_DIR}/page_text.cpp LIBS ts_edit)
# Page image placements, image operations, text through forms and the picture decoder.
ts_add_fuzzer(page_images ${CMAKE_CURRENT_SOURCE_DIR}/page_images.cpp LIBS ts_edit ts_render)
