ts_add_benchmark(commands ${CMAKE_CURRENT_SOURCE_DIR}/commands.cpp LIBS ts_ui)
ts_add_benchmark(palette ${CMAKE_CURRENT_SOURCE_DIR}/palette.cpp LIBS ts_ui)
