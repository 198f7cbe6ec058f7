# Taking the XFA out of arbitrary files.
ts_add_fuzzer(remove_xfa ${CMAKE_CURRENT_SOURCE_DIR}/remove_xfa.cpp LIBS ts_xfa)
