# One frame of the Pages tab over 10,000 pages beside one frame of an
# ImGuiListClipper list of 10,000 fixed rows.
ts_add_benchmark(pages_tab ${CMAKE_CURRENT_SOURCE_DIR}/pages_tab.cpp LIBS ts_ui)
