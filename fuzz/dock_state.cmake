ts_add_fuzzer(dock_state ${CMAKE_CURRENT_SOURCE_DIR}/dock_state.cpp LIBS ts_ui)
