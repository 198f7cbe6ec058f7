# Listing page images beside MuPDF's image device, and pages that draw forms 50,000 times.
ts_add_benchmark(page_images ${CMAKE_CURRENT_SOURCE_DIR}/page_images.cpp LIBS ts_edit ts_mupdf_static)
