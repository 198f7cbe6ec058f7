ts_add_benchmark(added_items ${CMAKE_CURRENT_SOURCE_DIR}/added_items.cpp
                 LIBS ts_edit ts_mupdf_static)
