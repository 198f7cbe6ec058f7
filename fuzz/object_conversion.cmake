ts_add_fuzzer(object_conversion ${CMAKE_CURRENT_SOURCE_DIR}/object_conversion.cpp LIBS ts_render)
