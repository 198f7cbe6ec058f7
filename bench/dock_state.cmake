ts_add_benchmark(dock_state ${CMAKE_CURRENT_SOURCE_DIR}/dock_state.cpp LIBS ts_ui)
