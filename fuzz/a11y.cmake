ts_add_fuzzer(a11y_tags ${CMAKE_CURRENT_SOURCE_DIR}/a11y_tags.cpp LIBS ts_a11y)
