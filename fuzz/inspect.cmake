ts_add_fuzzer(inspect_sources ${CMAKE_CURRENT_SOURCE_DIR}/inspect_sources.cpp LIBS ts_inspect)
ts_add_fuzzer(read_attachment ${CMAKE_CURRENT_SOURCE_DIR}/read_attachment.cpp LIBS ts_inspect)
