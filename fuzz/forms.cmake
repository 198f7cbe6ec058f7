ts_add_fuzzer(form_fields ${CMAKE_CURRENT_SOURCE_DIR}/form_fields.cpp LIBS ts_forms)
