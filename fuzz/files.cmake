# The file-name rules of the file actions, and word-list files read for a
# search. Each is built from its one source file, not the whole interface.
ts_add_fuzzer(file_names
              "${CMAKE_CURRENT_SOURCE_DIR}/file_names.cpp;${PROJECT_SOURCE_DIR}/ui/files/file_names.cpp"
              LIBS ts_base)
ts_add_fuzzer(word_list
              "${CMAKE_CURRENT_SOURCE_DIR}/word_list.cpp;${PROJECT_SOURCE_DIR}/libs/engine/adapters/create.cpp"
              LIBS ts_redact ts_cos ts_base)
target_include_directories(fuzz_file_names PRIVATE ${PROJECT_SOURCE_DIR})
