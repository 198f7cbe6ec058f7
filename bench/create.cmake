# PDFs from scanned images beside ImageMagick's convert, and the export of
# the same images as PNG files beside MuPDF's PNG writer.
ts_add_benchmark(create_images ${CMAKE_CURRENT_SOURCE_DIR}/create_images.cpp
                 LIBS ts_create ts_mupdf_static)
