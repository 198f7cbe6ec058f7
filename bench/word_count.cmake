# The word count over a long text document beside MuPDF's structured text,
# and the counting rules beside a bare word-break pass.
ts_add_benchmark(word_count ${CMAKE_CURRENT_SOURCE_DIR}/word_count.cpp LIBS ts_ui)
