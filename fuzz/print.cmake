ts_add_fuzzer(print_ready ${CMAKE_CURRENT_SOURCE_DIR}/print_ready.cpp LIBS ts_print)
