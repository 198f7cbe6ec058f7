ts_add_benchmark(inspect_sources ${CMAKE_CURRENT_SOURCE_DIR}/inspect_sources.cpp LIBS ts_inspect)
ts_add_benchmark(inspect_readers ${CMAKE_CURRENT_SOURCE_DIR}/inspect_readers.cpp LIBS ts_inspect)
ts_add_benchmark(inspect_structure ${CMAKE_CURRENT_SOURCE_DIR}/inspect_structure.cpp LIBS ts_inspect)
