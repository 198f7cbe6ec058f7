ts_add_fuzzer(annot_appearance ${CMAKE_CURRENT_SOURCE_DIR}/annot_appearance.cpp LIBS ts_annot)
ts_add_fuzzer(comment_edits ${CMAKE_CURRENT_SOURCE_DIR}/comment_edits.cpp LIBS ts_annot)
