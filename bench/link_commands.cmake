# "Create links from URLs" over 500 pages of text beside MuPDF's text
# extraction of the same pages.
ts_add_benchmark(link_commands ${CMAKE_CURRENT_SOURCE_DIR}/link_commands.cpp
                 LIBS ts_ui ts_mupdf_static)
