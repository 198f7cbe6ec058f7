# Reading a large XFA template and datasets beside expat's bare parse.
ts_add_benchmark(xfa_read ${CMAKE_CURRENT_SOURCE_DIR}/xfa_read.cpp LIBS ts_xfa PkgConfig::EXPAT)
# A batch of changed values stored into a large datasets packet beside
# expat's bare parse and zlib's compression of the same text.
ts_add_benchmark(xfa_store ${CMAKE_CURRENT_SOURCE_DIR}/xfa_store.cpp
                 LIBS ts_xfa PkgConfig::EXPAT PkgConfig::ZLIB)
# The script object tree of a 20,000-field form beside parsing its template.
ts_add_benchmark(xfa_script_tree ${CMAKE_CURRENT_SOURCE_DIR}/xfa_script_tree.cpp LIBS ts_xfa)
# A 100-page form laid out beside parsing its template.
ts_add_benchmark(xfa_layout ${CMAKE_CURRENT_SOURCE_DIR}/xfa_layout.cpp LIBS ts_xfa)
# The large form's pages written and saved beside MuPDF loading and running
# the written pages.
ts_add_benchmark(xfa_write ${CMAKE_CURRENT_SOURCE_DIR}/xfa_write.cpp LIBS ts_xfa ts_mupdf_static)
