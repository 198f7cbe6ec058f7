# One frame of the Tags panel over 1,000,000 tags, beside a frame without it.
ts_add_benchmark(tags_panel ${CMAKE_CURRENT_SOURCE_DIR}/tags_panel.cpp LIBS ts_ui)
