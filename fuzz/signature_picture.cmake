# Signature pictures and the photos signatures are captured from.
ts_add_fuzzer(signature_picture ${CMAKE_CURRENT_SOURCE_DIR}/signature_picture.cpp LIBS ts_engine)
