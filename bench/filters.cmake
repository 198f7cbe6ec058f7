ts_add_benchmark(filters_decode ${CMAKE_CURRENT_SOURCE_DIR}/filters_decode.cpp LIBS ts_filters)
