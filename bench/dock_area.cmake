# One frame of the dock area beside the same panels cut by PanelLayout, and
# the largest valid layout.
ts_add_benchmark(dock_area ${CMAKE_CURRENT_SOURCE_DIR}/dock_area.cpp LIBS ts_ui)
