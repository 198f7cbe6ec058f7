# The folder scan beside a plain directory walk, and one Home page frame.
ts_add_benchmark(folder_scan ${CMAKE_CURRENT_SOURCE_DIR}/folder_scan.cpp LIBS ts_ui)
