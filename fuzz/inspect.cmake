ts_add_fuzzer(inspect_sources ${CMAKE_CURRENT_SOURCE_DIR}/inspect_sources.cpp LIBS ts_inspect)
