# The word comparison of two long versions beside GNU diff of the same words
# one a line, its crafted worst case, and the page picture comparison beside
# ImageMagick's compare.
ts_add_benchmark(compare ${CMAKE_CURRENT_SOURCE_DIR}/compare.cpp LIBS ts_compare)
# The Compare tool's words and pictures passes over two versions of a page
# crowded with notes.
ts_add_benchmark(compare_pictures ${CMAKE_CURRENT_SOURCE_DIR}/compare_pictures.cpp LIBS ts_engine)
