ts_add_fuzzer(link_address ${CMAKE_CURRENT_SOURCE_DIR}/link_address.cpp LIBS ts_engine)
ts_add_fuzzer(tagged_content_map ${CMAKE_CURRENT_SOURCE_DIR}/tagged_content_map.cpp LIBS ts_engine)
ts_add_fuzzer(open_session ${CMAKE_CURRENT_SOURCE_DIR}/open_session.cpp LIBS ts_engine)
