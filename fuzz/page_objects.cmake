# Group selection: arbitrary PDFs listed, moved with fixed selections and
# previewed without a text region.
ts_add_fuzzer(page_objects ${CMAKE_CURRENT_SOURCE_DIR}/page_objects.cpp LIBS ts_edit)
