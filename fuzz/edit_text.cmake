# Rewriting the text regions of fuzzed pages.
ts_add_fuzzer(paragraph_rewrite ${CMAKE_CURRENT_SOURCE_DIR}/paragraph_rewrite.cpp LIBS ts_edit)
