# FDF export of many comments beside qpdf copying the same objects.
ts_add_benchmark(xfdf_export ${CMAKE_CURRENT_SOURCE_DIR}/xfdf_export.cpp
                 LIBS ts_xfdf PkgConfig::QPDF)
# XFDF import of many comments on one page beside MuPDF creating them.
ts_add_benchmark(xfdf_import ${CMAKE_CURRENT_SOURCE_DIR}/xfdf_import.cpp
                 LIBS ts_xfdf ts_mupdf_static)
# Form data import into 1,000 to 10,000 text fields.
ts_add_benchmark(form_import ${CMAKE_CURRENT_SOURCE_DIR}/form_import.cpp LIBS ts_xfdf)
