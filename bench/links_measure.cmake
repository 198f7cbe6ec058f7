ts_add_benchmark(links_measure ${CMAKE_CURRENT_SOURCE_DIR}/links_measure.cpp
                 LIBS ts_annot ts_measure ts_mupdf_static)
