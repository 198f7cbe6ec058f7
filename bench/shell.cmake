ts_add_benchmark(logger ${CMAKE_CURRENT_SOURCE_DIR}/logger.cpp LIBS ts_ui)
ts_add_benchmark(frame ${CMAKE_CURRENT_SOURCE_DIR}/frame.cpp LIBS ts_ui)
