ts_add_benchmark(field_appearances ${CMAKE_CURRENT_SOURCE_DIR}/field_appearances.cpp LIBS ts_forms ts_mupdf_static)
