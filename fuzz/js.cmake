ts_add_fuzzer(som_paths ${CMAKE_CURRENT_SOURCE_DIR}/som_paths.cpp LIBS ts_js)
ts_add_fuzzer(formcalc ${CMAKE_CURRENT_SOURCE_DIR}/formcalc.cpp LIBS ts_js)
ts_add_fuzzer(script_run ${CMAKE_CURRENT_SOURCE_DIR}/script_run.cpp LIBS ts_js)
