# The comparison library over words and page pictures taken from outside
# documents.
ts_add_fuzzer(compare_texts ${CMAKE_CURRENT_SOURCE_DIR}/compare_texts.cpp LIBS ts_compare)
