# The tab strip with many documents beside ImGui's own tab bar.
ts_add_benchmark(tab_strip ${CMAKE_CURRENT_SOURCE_DIR}/tab_strip.cpp LIBS ts_ui)
