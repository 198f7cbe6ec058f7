# A document's road into a tab: from opening a path to its first page texture.
ts_add_benchmark(open_to_first_page ${CMAKE_CURRENT_SOURCE_DIR}/open_to_first_page.cpp
                 LIBS ts_ui)
# The frame that adds an opened 5,000-page document's tab, beside the same
# frame reading the session itself.
ts_add_benchmark(tab_landing ${CMAKE_CURRENT_SOURCE_DIR}/tab_landing.cpp LIBS ts_ui)
