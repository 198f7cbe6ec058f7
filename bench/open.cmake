ts_add_benchmark(open_document ${CMAKE_CURRENT_SOURCE_DIR}/open_document.cpp LIBS ts_cos)
