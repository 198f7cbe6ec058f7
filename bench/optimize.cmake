# The image resampler and JPEG encoder beside stb_image_resize and TurboJPEG.
ts_add_benchmark(optimize_images ${CMAKE_CURRENT_SOURCE_DIR}/optimize_images.cpp
                 LIBS ts_optimize PkgConfig::TURBOJPEG)
# The optimizer driver and a full save beside MuPDF's clean-up save, and the
# space audit, over a 1,000-page file.
ts_add_benchmark(optimize_driver ${CMAKE_CURRENT_SOURCE_DIR}/optimize_driver.cpp
                 LIBS ts_optimize ts_organize ts_mupdf_static)
# The optimizer over one page of 50,000 tiny images, beside MuPDF's clean-up
# save of the same file.
ts_add_benchmark(optimize_scale ${CMAKE_CURRENT_SOURCE_DIR}/optimize_scale.cpp
                 LIBS ts_optimize ts_mupdf_static)
