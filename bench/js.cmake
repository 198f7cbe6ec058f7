ts_add_benchmark(formcalc ${CMAKE_CURRENT_SOURCE_DIR}/formcalc.cpp LIBS ts_js)
