# The view keys of a frame without key presses, and the tool bar beside as
# many plain image buttons.
ts_add_benchmark(tool_bar ${CMAKE_CURRENT_SOURCE_DIR}/tool_bar.cpp LIBS ts_ui)
