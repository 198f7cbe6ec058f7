# The print-ready PDF beside qpdf copying the same pages, and sheet layouts.
ts_add_benchmark(print_ready ${CMAKE_CURRENT_SOURCE_DIR}/print_ready.cpp
                 LIBS ts_print PkgConfig::QPDF)
