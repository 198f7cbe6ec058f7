ts_add_benchmark(render_page ${CMAKE_CURRENT_SOURCE_DIR}/render_page.cpp LIBS ts_render)
ts_add_benchmark(page_tree_walk ${CMAKE_CURRENT_SOURCE_DIR}/page_tree_walk.cpp LIBS ts_render)
