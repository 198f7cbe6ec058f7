ts_add_fuzzer(local_reply ${CMAKE_CURRENT_SOURCE_DIR}/local_reply.cpp LIBS ts_local_ai)
ts_add_fuzzer(answer_markdown ${CMAKE_CURRENT_SOURCE_DIR}/answer_markdown.cpp LIBS ts_local_ai)
