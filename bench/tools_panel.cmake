# Frames of the tools panel's catalog and Redact pane beside an empty frame.
ts_add_benchmark(tools_panel ${CMAKE_CURRENT_SOURCE_DIR}/tools_panel.cpp LIBS ts_ui)
