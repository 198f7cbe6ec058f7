ts_add_fuzzer(ocr_text_layer ${CMAKE_CURRENT_SOURCE_DIR}/ocr_text_layer.cpp LIBS ts_ocr ts_content)
