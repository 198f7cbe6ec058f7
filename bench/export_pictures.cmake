# The export tool writing 50 page pictures at 150 dpi into a folder, beside
# `mutool draw -r 150` writing the same pages.
ts_add_benchmark(export_pictures ${CMAKE_CURRENT_SOURCE_DIR}/export_pictures.cpp LIBS ts_ui)
