# A document's road into a tab: from opening a path to its first page texture.
ts_add_benchmark(open_to_first_page ${CMAKE_CURRENT_SOURCE_DIR}/open_to_first_page.cpp
                 LIBS ts_ui)
