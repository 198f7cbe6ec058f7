# Flattening comments and form fields of arbitrary files.
ts_add_fuzzer(flatten ${CMAKE_CURRENT_SOURCE_DIR}/flatten.cpp LIBS ts_edit)
