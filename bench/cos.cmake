ts_add_benchmark(parse_objects ${CMAKE_CURRENT_SOURCE_DIR}/parse_objects.cpp LIBS ts_cos)
# The page list, and organize's page list and tree writing beside qpdf's.
ts_add_benchmark(collect_pages ${CMAKE_CURRENT_SOURCE_DIR}/collect_pages.cpp
                 LIBS ts_cos ts_organize PkgConfig::QPDF)
