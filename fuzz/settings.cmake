ts_add_fuzzer(restore_settings ${CMAKE_CURRENT_SOURCE_DIR}/restore_settings.cpp LIBS ts_ui)
ts_add_fuzzer(recovery_meta_from_json ${CMAKE_CURRENT_SOURCE_DIR}/recovery_meta_from_json.cpp
              LIBS ts_ui)
ts_add_fuzzer(font_metrics ${CMAKE_CURRENT_SOURCE_DIR}/font_metrics.cpp LIBS ts_ui)
ts_add_fuzzer(stamp_settings ${CMAKE_CURRENT_SOURCE_DIR}/stamp_settings.cpp LIBS ts_ui)
ts_add_fuzzer(redact_prefs ${CMAKE_CURRENT_SOURCE_DIR}/redact_prefs.cpp LIBS ts_ui)
