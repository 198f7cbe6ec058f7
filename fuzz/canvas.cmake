ts_add_fuzzer(destination_view ${CMAKE_CURRENT_SOURCE_DIR}/destination_view.cpp LIBS ts_ui)
