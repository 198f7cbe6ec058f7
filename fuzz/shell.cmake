ts_add_fuzzer(kv_store ${CMAKE_CURRENT_SOURCE_DIR}/kv_store.cpp LIBS ts_ui)
ts_add_fuzzer(file_url ${CMAKE_CURRENT_SOURCE_DIR}/file_url.cpp LIBS ts_ui)
ts_add_fuzzer(launch_option ${CMAKE_CURRENT_SOURCE_DIR}/launch_option.cpp LIBS ts_ui)
