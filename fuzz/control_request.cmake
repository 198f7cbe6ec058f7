ts_add_fuzzer(control_request ${CMAKE_CURRENT_SOURCE_DIR}/control_request.cpp LIBS ts_ui)
