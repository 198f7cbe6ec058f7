ts_add_fuzzer(combine_check ${CMAKE_CURRENT_SOURCE_DIR}/combine_check.cpp LIBS ts_ui)
