ts_add_benchmark(frame_renderers ${CMAKE_CURRENT_SOURCE_DIR}/frame_renderers.cpp LIBS ts_ui)
