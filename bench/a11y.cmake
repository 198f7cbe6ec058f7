# The tag text readers over a 1,000-page tagged file, beside MuPDF's
# structured text of the same pages.
ts_add_benchmark(a11y_tags ${CMAKE_CURRENT_SOURCE_DIR}/a11y_tags.cpp LIBS ts_a11y ts_mupdf_static)
