ts_add_fuzzer(form_data_read ${CMAKE_CURRENT_SOURCE_DIR}/form_data_read.cpp LIBS ts_xfdf)
