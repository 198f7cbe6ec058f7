# The PDF font readers over damaged and hostile files.
ts_add_fuzzer(pdf_font_dict ${CMAKE_CURRENT_SOURCE_DIR}/pdf_font_dict.cpp LIBS ts_fonts)
