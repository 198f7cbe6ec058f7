ts_add_benchmark(engine_open ${CMAKE_CURRENT_SOURCE_DIR}/engine_open.cpp LIBS ts_engine)
