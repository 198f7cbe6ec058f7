ts_add_benchmark(content_scan ${CMAKE_CURRENT_SOURCE_DIR}/content_scan.cpp LIBS ts_ui)
