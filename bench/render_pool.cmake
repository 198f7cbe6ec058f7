ts_add_benchmark(render_pool ${CMAKE_CURRENT_SOURCE_DIR}/render_pool.cpp LIBS ts_renderpool)
