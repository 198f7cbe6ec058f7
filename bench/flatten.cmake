ts_add_benchmark(flatten ${CMAKE_CURRENT_SOURCE_DIR}/flatten.cpp LIBS ts_engine PkgConfig::QPDF)
