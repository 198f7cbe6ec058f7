# The file-name rules of the file actions, and word-list files read for a
# search. Each is built from the few source files it exercises, not from the
# whole interface or redaction library.
ts_add_fuzzer(file_names
              "${CMAKE_CURRENT_SOURCE_DIR}/file_names.cpp;${PROJECT_SOURCE_DIR}/ui/files/file_names.cpp"
              LIBS ts_base)
target_include_directories(fuzz_file_names PRIVATE ${PROJECT_SOURCE_DIR})
ts_add_fuzzer(word_list
              "${CMAKE_CURRENT_SOURCE_DIR}/word_list.cpp;${PROJECT_SOURCE_DIR}/libs/create/text_decode.cpp;${PROJECT_SOURCE_DIR}/libs/redact/text_search.cpp;${PROJECT_SOURCE_DIR}/libs/redact/patterns.cpp"
              LIBS ts_cos ts_base)
