# Page pictures beside mutool draw, and signature capture from a photo.
ts_add_benchmark(page_picture ${CMAKE_CURRENT_SOURCE_DIR}/page_picture.cpp LIBS ts_engine)
