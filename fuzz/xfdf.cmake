ts_add_fuzzer(form_data_read ${CMAKE_CURRENT_SOURCE_DIR}/form_data_read.cpp LIBS ts_xfdf)
ts_add_fuzzer(form_data_import ${CMAKE_CURRENT_SOURCE_DIR}/form_data_import.cpp LIBS ts_xfdf)
