ts_add_benchmark(ui_widgets ${CMAKE_CURRENT_SOURCE_DIR}/ui_widgets.cpp LIBS ts_ui)
ts_add_benchmark(interface_text ${CMAKE_CURRENT_SOURCE_DIR}/interface_text.cpp LIBS ts_ui)
