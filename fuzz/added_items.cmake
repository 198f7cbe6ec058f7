# Added text boxes and pictures: listed, found, updated and deleted in
# arbitrary PDFs, and arbitrary texts laid out, shaped and placed.
ts_add_fuzzer(added_items ${CMAKE_CURRENT_SOURCE_DIR}/added_items.cpp LIBS ts_edit)
