# The bookmark match set over a large outline, and a Search tab frame beside
# a plain list of as many ready rows.
ts_add_benchmark(navigation_panel ${CMAKE_CURRENT_SOURCE_DIR}/navigation_panel.cpp LIBS ts_ui)
