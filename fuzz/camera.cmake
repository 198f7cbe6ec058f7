# The camera clean-up over page rasters and corners from outside documents
# and from the user's drags.
ts_add_fuzzer(camera ${CMAKE_CURRENT_SOURCE_DIR}/camera.cpp LIBS ts_engine)
