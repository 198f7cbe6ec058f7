# Field detection: the picture pass on an A4 page at 2 pixels per point beside
# MuPDF rendering that page, and the content pass on 10,000 rectangles beside
# MuPDF running that page.
ts_add_benchmark(field_detection ${CMAKE_CURRENT_SOURCE_DIR}/field_detection.cpp LIBS ts_forms ts_mupdf_static)
