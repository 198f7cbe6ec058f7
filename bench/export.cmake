# Export of a 300-page text document to Word and to a web page beside
# MuPDF's XHTML writer of structured text over the same pages.
ts_add_benchmark(export_office ${CMAKE_CURRENT_SOURCE_DIR}/export_office.cpp
                 LIBS ts_engine ts_mupdf_static)
