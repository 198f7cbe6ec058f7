ts_add_fuzzer(inspect_sources ${CMAKE_CURRENT_SOURCE_DIR}/inspect_sources.cpp LIBS ts_inspect)
ts_add_fuzzer(read_attachment ${CMAKE_CURRENT_SOURCE_DIR}/read_attachment.cpp LIBS ts_inspect)
ts_add_fuzzer(inspect_structure ${CMAKE_CURRENT_SOURCE_DIR}/inspect_structure.cpp LIBS ts_inspect)
ts_add_fuzzer(open_pdf_guarded ${CMAKE_CURRENT_SOURCE_DIR}/open_pdf_guarded.cpp LIBS ts_inspect)
