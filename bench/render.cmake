ts_add_benchmark(render_page ${CMAKE_CURRENT_SOURCE_DIR}/render_page.cpp LIBS ts_render)
