ts_add_benchmark(prepare_frames ${CMAKE_CURRENT_SOURCE_DIR}/prepare_frames.cpp LIBS ts_ui)
