# The tag text readers over a 1,000-page tagged file, beside MuPDF's
# structured text of the same pages.
ts_add_benchmark(a11y_tags ${CMAKE_CURRENT_SOURCE_DIR}/a11y_tags.cpp LIBS ts_a11y ts_mupdf_static)
# The accessibility checker's default rules on a 1,000-page tagged file,
# beside MuPDF running the same pages into a bounding-box device.
ts_add_benchmark(a11y_checker ${CMAKE_CURRENT_SOURCE_DIR}/a11y_checker.cpp LIBS ts_a11y ts_mupdf_static)
