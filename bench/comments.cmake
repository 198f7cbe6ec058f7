ts_add_benchmark(comments_panel ${CMAKE_CURRENT_SOURCE_DIR}/comments_panel.cpp LIBS ts_ui)
