# The camera clean-up: straightening a 24-megapixel photograph beside
# ImageMagick's perspective distortion of the same picture, and the whole
# enhancement of an A4 photograph page at 300 dpi.
ts_add_benchmark(camera ${CMAKE_CURRENT_SOURCE_DIR}/camera.cpp LIBS ts_engine)
