# The fonts of a page offered for text editing, and font files loaded into a page.
ts_add_fuzzer(page_fonts ${CMAKE_CURRENT_SOURCE_DIR}/page_fonts.cpp LIBS ts_edit)
