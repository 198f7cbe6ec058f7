# One PDF from several files, beside qpdf joining the same files.
ts_add_benchmark(create_combined ${CMAKE_CURRENT_SOURCE_DIR}/create_combined.cpp LIBS ts_ui)
