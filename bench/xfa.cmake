# Reading a large XFA template and datasets beside expat's bare parse.
ts_add_benchmark(xfa_read ${CMAKE_CURRENT_SOURCE_DIR}/xfa_read.cpp LIBS ts_xfa PkgConfig::EXPAT)
