ts_add_benchmark(watch ${CMAKE_CURRENT_SOURCE_DIR}/watch.cpp LIBS ts_ui)
