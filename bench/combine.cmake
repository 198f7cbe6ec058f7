# The Combine tool's check of a 2,000-page file beside MuPDF opening it,
# counting its pages and reading each page's bounds.
ts_add_benchmark(combine_check ${CMAKE_CURRENT_SOURCE_DIR}/combine_check.cpp LIBS ts_ui ts_mupdf_static)
# Combine view frames (empty, 1,000 files as a table) beside an empty App
# frame, and the list's sort beside std::stable_sort by size.
ts_add_benchmark(combine_table ${CMAKE_CURRENT_SOURCE_DIR}/combine_table.cpp LIBS ts_ui)
# The Combine grid's pictures: 50 thumbnails of one file through the
# service beside MuPDF drawing them on one thread, and one service pass
# over 2,000 cached cards.
ts_add_benchmark(combine_thumbnails ${CMAKE_CURRENT_SOURCE_DIR}/combine_thumbnails.cpp LIBS ts_ui ts_mupdf_static)
