ts_add_fuzzer(object_parser ${CMAKE_CURRENT_SOURCE_DIR}/object_parser.cpp LIBS ts_cos)
