ts_add_fuzzer(links_measure ${CMAKE_CURRENT_SOURCE_DIR}/links_measure.cpp LIBS ts_annot ts_measure)
