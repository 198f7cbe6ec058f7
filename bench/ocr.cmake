# Recognizing one 300-dpi A4 page, beside Tesseract's own program on the
# same picture.
ts_add_benchmark(ocr_page ${CMAKE_CURRENT_SOURCE_DIR}/ocr_page.cpp LIBS ts_ocr ts_render)
