ts_add_fuzzer(annot_appearance ${CMAKE_CURRENT_SOURCE_DIR}/annot_appearance.cpp LIBS ts_annot)
