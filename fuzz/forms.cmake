ts_add_fuzzer(form_fields ${CMAKE_CURRENT_SOURCE_DIR}/form_fields.cpp LIBS ts_forms)
ts_add_fuzzer(field_actions ${CMAKE_CURRENT_SOURCE_DIR}/field_actions.cpp LIBS ts_forms)
ts_add_fuzzer(field_appearances ${CMAKE_CURRENT_SOURCE_DIR}/field_appearances.cpp LIBS ts_forms)
ts_add_fuzzer(form_fill ${CMAKE_CURRENT_SOURCE_DIR}/form_fill.cpp LIBS ts_forms)
