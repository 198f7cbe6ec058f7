# The creation library's readers of outside bytes: image files made into
# image XObjects, images exported from PDFs, and text files.
ts_add_fuzzer(create_image ${CMAKE_CURRENT_SOURCE_DIR}/create_image.cpp LIBS ts_create)
ts_add_fuzzer(export_image ${CMAKE_CURRENT_SOURCE_DIR}/export_image.cpp LIBS ts_create)
ts_add_fuzzer(text_file ${CMAKE_CURRENT_SOURCE_DIR}/text_file.cpp LIBS ts_create)
