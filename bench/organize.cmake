# Page copying beside qpdf's, and resource merging beside MuPDF's deduplicating save.
ts_add_benchmark(organize_copy ${CMAKE_CURRENT_SOURCE_DIR}/organize_copy.cpp
                 LIBS ts_cos ts_organize PkgConfig::QPDF ts_mupdf_static)
# Deleting and inserting pages beside MuPDF's and qpdf's page edits.
ts_add_benchmark(organize_pages ${CMAKE_CURRENT_SOURCE_DIR}/organize_pages.cpp
                 LIBS ts_cos ts_organize PkgConfig::QPDF ts_mupdf_static)
# Extracting and combining pages into new files beside qpdf's page selection.
ts_add_benchmark(organize_derived ${CMAKE_CURRENT_SOURCE_DIR}/organize_derived.cpp
                 LIBS ts_cos ts_organize PkgConfig::QPDF)
