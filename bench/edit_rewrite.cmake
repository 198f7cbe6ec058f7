# Rewriting one paragraph of a dense page beside MuPDF's rewrite of the page's whole content.
ts_add_benchmark(edit_rewrite ${CMAKE_CURRENT_SOURCE_DIR}/edit_rewrite.cpp LIBS ts_edit ts_mupdf_static)
