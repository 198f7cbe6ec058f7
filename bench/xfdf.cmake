# FDF export of many comments beside qpdf copying the same objects.
ts_add_benchmark(xfdf_export ${CMAKE_CURRENT_SOURCE_DIR}/xfdf_export.cpp
                 LIBS ts_xfdf PkgConfig::QPDF)
