# The print-ready PDF beside qpdf copying the same pages, and sheet layouts.
ts_add_benchmark(print_ready ${CMAKE_CURRENT_SOURCE_DIR}/print_ready.cpp
                 LIBS ts_print PkgConfig::QPDF)
# Frames of the Print dialog previewing a 16-up sheet beside an empty frame.
ts_add_benchmark(print_dialog ${CMAKE_CURRENT_SOURCE_DIR}/print_dialog.cpp LIBS ts_ui)
# A print job reading a 100,000-sheet PDF and writing its job PDF beside
# libqpdf reading it and listing its pages.
ts_add_benchmark(print_reader ${CMAKE_CURRENT_SOURCE_DIR}/print_reader.cpp
                 LIBS ts_winprint PkgConfig::QPDF)
