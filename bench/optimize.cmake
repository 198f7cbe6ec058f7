# The image resampler and JPEG encoder beside stb_image_resize and TurboJPEG.
ts_add_benchmark(optimize_images ${CMAKE_CURRENT_SOURCE_DIR}/optimize_images.cpp
                 LIBS ts_optimize PkgConfig::TURBOJPEG)
