ts_add_fuzzer(der_reader ${CMAKE_CURRENT_SOURCE_DIR}/der_reader.cpp LIBS ts_sign)
ts_add_fuzzer(certificate ${CMAKE_CURRENT_SOURCE_DIR}/certificate.cpp LIBS ts_sign)
ts_add_fuzzer(certificate_file ${CMAKE_CURRENT_SOURCE_DIR}/certificate_file.cpp LIBS ts_sign)
