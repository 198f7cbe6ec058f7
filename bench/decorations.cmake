ts_add_benchmark(decorations ${CMAKE_CURRENT_SOURCE_DIR}/decorations.cpp LIBS ts_edit)
