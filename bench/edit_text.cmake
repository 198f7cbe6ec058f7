# Reading page text for editing beside MuPDF's structured text of the same pages.
ts_add_benchmark(edit_text_read ${CMAKE_CURRENT_SOURCE_DIR}/edit_text_read.cpp LIBS ts_edit ts_mupdf_static)
