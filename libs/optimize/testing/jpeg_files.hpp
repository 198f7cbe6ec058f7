#pragma once
// Baseline JPEG files for tests, written with libjpeg directly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// After <cstddef> and <cstdio>: jpeglib.h uses size_t and FILE without
// including their headers.
#include <jpeglib.h>

namespace ts::optimize::testing {

// `samples`: width × height × components (1 or 3) bytes. `full_chroma`
// writes colour at 4:4:4 rather than libjpeg's default 4:2:0.
inline std::vector<std::uint8_t> encode_test_jpeg(const std::vector<std::uint8_t>& samples,
                                                  unsigned width, unsigned height, int components,
                                                  int quality = 95) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        auto* row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace ts::optimize::testing
