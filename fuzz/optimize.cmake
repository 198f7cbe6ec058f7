ts_add_fuzzer(optimize_images ${CMAKE_CURRENT_SOURCE_DIR}/optimize_images.cpp LIBS ts_optimize)
ts_add_fuzzer(optimizer ${CMAKE_CURRENT_SOURCE_DIR}/optimizer.cpp LIBS ts_optimize)
