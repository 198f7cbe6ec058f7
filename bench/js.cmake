ts_add_benchmark(formcalc ${CMAKE_CURRENT_SOURCE_DIR}/formcalc.cpp LIBS ts_js)
ts_add_benchmark(script_runs ${CMAKE_CURRENT_SOURCE_DIR}/script_runs.cpp LIBS ts_js)
