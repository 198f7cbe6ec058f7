ts_add_benchmark(i18n_lookup ${CMAKE_CURRENT_SOURCE_DIR}/i18n_lookup.cpp LIBS ts_ui)
