# Translation catalogs (embedded today, but parsed with every check).
ts_add_fuzzer(catalog_parser ${CMAKE_CURRENT_SOURCE_DIR}/catalog_parser.cpp LIBS ts_ui)
