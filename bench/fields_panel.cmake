# One frame of the Fields tab over a 100,000-field form beside an empty
# frame, and the frame after an edit that builds the sorted list again.
ts_add_benchmark(fields_panel ${CMAKE_CURRENT_SOURCE_DIR}/fields_panel.cpp LIBS ts_ui)
