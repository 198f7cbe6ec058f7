# One frame of the edit-text line input over a page of 50,000 content
# operations, with the layouter's snapshot and with a full session copy.
ts_add_benchmark(line_input ${CMAKE_CURRENT_SOURCE_DIR}/line_input.cpp LIBS ts_ui)
