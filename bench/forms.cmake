ts_add_benchmark(form_fields ${CMAKE_CURRENT_SOURCE_DIR}/form_fields.cpp LIBS ts_forms ts_mupdf_static)
ts_add_benchmark(form_fill ${CMAKE_CURRENT_SOURCE_DIR}/form_fill.cpp LIBS ts_forms ts_mupdf_static)
ts_add_benchmark(fill_overlay ${CMAKE_CURRENT_SOURCE_DIR}/fill_overlay.cpp LIBS ts_ui)
