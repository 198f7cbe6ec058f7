ts_add_benchmark(fonts_shaping ${CMAKE_CURRENT_SOURCE_DIR}/fonts_shaping.cpp LIBS ts_fonts)
