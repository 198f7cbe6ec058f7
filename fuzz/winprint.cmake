# The print library's reading and rewriting of print-ready PDFs.
ts_add_fuzzer(print_reader ${CMAKE_CURRENT_SOURCE_DIR}/print_reader.cpp LIBS ts_winprint)
