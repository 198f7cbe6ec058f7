# One frame of the Bookmarks tab over 100,000 bookmarks, and the frame after
# the visible tree changes.
ts_add_benchmark(bookmarks_tab ${CMAKE_CURRENT_SOURCE_DIR}/bookmarks_tab.cpp LIBS ts_ui)
