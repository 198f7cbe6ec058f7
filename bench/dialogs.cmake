# Frames of the dialog window beside an empty frame of the same context.
ts_add_benchmark(dialog_frames ${CMAKE_CURRENT_SOURCE_DIR}/dialog_frames.cpp LIBS ts_ui)
