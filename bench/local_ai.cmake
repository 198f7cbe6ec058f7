# The answer's Markdown conversion of a 24,000-byte answer beside cmark-gfm's
# own HTML rendering of the same text, and of hostile answers.
ts_add_benchmark(answer_markdown ${CMAKE_CURRENT_SOURCE_DIR}/answer_markdown.cpp LIBS ts_local_ai)
