ts_add_fuzzer(page_ranges ${CMAKE_CURRENT_SOURCE_DIR}/page_ranges.cpp LIBS ts_ui ts_print)
ts_add_fuzzer(print_ready ${CMAKE_CURRENT_SOURCE_DIR}/print_ready.cpp LIBS ts_print)
