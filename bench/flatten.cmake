# Flattening many comments, alone and through the engine as the interface
# runs it, beside qpdf's annotation flattening of the same files.
ts_add_benchmark(flatten ${CMAKE_CURRENT_SOURCE_DIR}/flatten.cpp LIBS ts_engine PkgConfig::QPDF)
