# Readers of font programs and of text shaped with them.
ts_add_fuzzer(font_program ${CMAKE_CURRENT_SOURCE_DIR}/font_program.cpp LIBS ts_fonts)
ts_add_fuzzer(shape_row ${CMAKE_CURRENT_SOURCE_DIR}/shape_row.cpp LIBS ts_fonts)
