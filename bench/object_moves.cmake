# Listing and moving page objects beside MuPDF's rewrite of the same page.
ts_add_benchmark(object_moves ${CMAKE_CURRENT_SOURCE_DIR}/object_moves.cpp LIBS ts_edit ts_mupdf_static)
