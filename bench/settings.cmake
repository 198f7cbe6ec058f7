ts_add_benchmark(settings_record ${CMAKE_CURRENT_SOURCE_DIR}/settings_record.cpp LIBS ts_ui)
