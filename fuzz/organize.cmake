ts_add_fuzzer(organize_pages ${CMAKE_CURRENT_SOURCE_DIR}/organize_pages.cpp LIBS ts_organize)
ts_add_fuzzer(xmp_packet ${CMAKE_CURRENT_SOURCE_DIR}/xmp_packet.cpp LIBS ts_organize)
ts_add_fuzzer(copy_pages ${CMAKE_CURRENT_SOURCE_DIR}/copy_pages.cpp LIBS ts_organize)
ts_add_fuzzer(organize_outline ${CMAKE_CURRENT_SOURCE_DIR}/organize_outline.cpp LIBS ts_organize)
