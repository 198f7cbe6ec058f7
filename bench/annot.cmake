ts_add_benchmark(annot_appearances ${CMAKE_CURRENT_SOURCE_DIR}/annot_appearances.cpp
                 LIBS ts_annot ts_mupdf_static)
ts_add_benchmark(annot_edits ${CMAKE_CURRENT_SOURCE_DIR}/annot_edits.cpp
                 LIBS ts_annot ts_mupdf_static)
