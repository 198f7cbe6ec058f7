ts_add_benchmark(parse_objects ${CMAKE_CURRENT_SOURCE_DIR}/parse_objects.cpp LIBS ts_cos)
ts_add_benchmark(collect_pages ${CMAKE_CURRENT_SOURCE_DIR}/collect_pages.cpp LIBS ts_cos)
