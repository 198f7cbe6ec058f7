# Release version texts come from the update service.
ts_add_fuzzer(parse_version ${CMAKE_CURRENT_SOURCE_DIR}/parse_version.cpp LIBS ts_ui)
