# Taking the XFA out of arbitrary files.
ts_add_fuzzer(remove_xfa ${CMAKE_CURRENT_SOURCE_DIR}/remove_xfa.cpp LIBS ts_xfa)
# An XDP text read as a template, then SOM references resolved against it.
ts_add_fuzzer(xfa_template ${CMAKE_CURRENT_SOURCE_DIR}/xfa_template.cpp LIBS ts_xfa)
# An XDP text read as datasets, then data paths walked through the tree.
ts_add_fuzzer(xfa_datasets ${CMAKE_CURRENT_SOURCE_DIR}/xfa_datasets.cpp LIBS ts_xfa)
# Fixed operations written into an arbitrary datasets text: results parse.
ts_add_fuzzer(xfa_datasets_write ${CMAKE_CURRENT_SOURCE_DIR}/xfa_datasets_write.cpp LIBS ts_xfa)
# The XFA data of arbitrary files exported as XML and XDP: results parse.
ts_add_fuzzer(xfa_export ${CMAKE_CURRENT_SOURCE_DIR}/xfa_export.cpp LIBS ts_xfa)
# An arbitrary data file imported into a fixed form.
ts_add_fuzzer(xfa_data_import ${CMAKE_CURRENT_SOURCE_DIR}/xfa_data_import.cpp LIBS ts_xfa)
# Overrides read from arbitrary files, applied, written and read back.
ts_add_fuzzer(xfa_overrides ${CMAKE_CURRENT_SOURCE_DIR}/xfa_overrides.cpp LIBS ts_xfa)
# Arbitrary bytes read as a form picture: header sizes and PNG and GIF decoding.
ts_add_fuzzer(xfa_picture ${CMAKE_CURRENT_SOURCE_DIR}/xfa_picture.cpp LIBS ts_xfa)
# An arbitrary template and datasets text laid out into pages within the limits.
ts_add_fuzzer(xfa_layout ${CMAKE_CURRENT_SOURCE_DIR}/xfa_layout.cpp LIBS ts_xfa)
# Arbitrary files given their first XFA layout and saved: what was saved loads.
ts_add_fuzzer(xfa_first_layout ${CMAKE_CURRENT_SOURCE_DIR}/xfa_first_layout.cpp LIBS ts_xfa)
