ts_add_benchmark(open_document ${CMAKE_CURRENT_SOURCE_DIR}/open_document.cpp LIBS ts_cos)
ts_add_benchmark(hostile_repair ${CMAKE_CURRENT_SOURCE_DIR}/hostile_repair.cpp LIBS ts_cos)
