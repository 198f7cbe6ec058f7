# One frame of the local assistant's window showing an answer of 24,000
# bytes (the most an answer may hold), beside a frame of the window before
# anything was asked.
ts_add_benchmark(assistant_frame ${CMAKE_CURRENT_SOURCE_DIR}/assistant_frame.cpp LIBS ts_ui)
