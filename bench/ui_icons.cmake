ts_add_benchmark(ui_icons ${CMAKE_CURRENT_SOURCE_DIR}/ui_icons.cpp LIBS ts_ui)
