/*
 * Compresses packed 8-bit samples into a JPEG in memory. encode_jpeg_samples checks sides and
 * sample count, run_encoder sets up libjpeg and feeds it row by row, and the finished stream is
 * copied out before Compressor releases it. A libjpeg error returns to the setjmp and makes
 * run_encoder return false.
 */
#include "filters/jpeg_encode.hpp"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "filters/jpeg_errors.hpp"

namespace ts::filters {
namespace {

struct Compressor {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    // Null with size 0 makes jpeg_mem_dest allocate the output itself with malloc;
    // jpeg_destroy_compress does not release it, so the destructor calls std::free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;
    ~Compressor() {
        if (created) jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

bool run_encoder(Compressor& c, std::span<const std::uint8_t> samples, int channels,
                 std::uint32_t width, std::uint32_t height, int quality, JpegDensity density) {
    c.info.err = jpeg_std_error(&c.errors.manager);
    c.errors.manager.error_exit = jpeg_jump_out;
    c.errors.manager.output_message = jpeg_stay_quiet;
    if (setjmp(c.errors.jump) != 0) return false;
    jpeg_create_compress(&c.info);
    c.created = true;
    jpeg_mem_dest(&c.info, &c.buffer, &c.size);
    c.info.image_width = width;
    c.info.image_height = height;
    c.info.input_components = channels;
    c.info.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 4 ? JCS_CMYK : JCS_RGB;
    // Reads in_color_space, so that is set first; it also resets quality, density and sampling, so
    // those follow.
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, quality, TRUE);
    c.info.density_unit = density.units;
    c.info.X_density = density.x;
    c.info.Y_density = density.y;
    // By default libjpeg halves chroma in both directions for YCbCr; with factors of 1 a 16 × 16
    // picture keeps 16 × 16 chroma samples.
    for (int i = 0; i < c.info.num_components; ++i) {
        c.info.comp_info[i].h_samp_factor = 1;
        c.info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&c.info, TRUE);
    const std::size_t row_bytes = std::size_t{width} * channels;
    while (c.info.next_scanline < height) {
        // libjpeg takes rows as non-const pointers but only reads them.
        auto* row = const_cast<JSAMPROW>(samples.data() + c.info.next_scanline * row_bytes);
        if (jpeg_write_scanlines(&c.info, &row, 1) != 1) return false;
    }
    jpeg_finish_compress(&c.info);
    return true;
}

}  // namespace

std::optional<Bytes> encode_jpeg_samples(std::span<const std::uint8_t> samples,
                                         std::uint64_t components, std::uint32_t width,
                                         std::uint32_t height, int quality, JpegDensity density) {
    const int channels = components == 1 || components == 4 ? static_cast<int>(components) : 3;
    if (width == 0 || height == 0 || width > kMaxJpegSide || height > kMaxJpegSide) {
        return std::nullopt;
    }
    // The product is taken in 64 bits, since the largest sides with 4 channels need about 17
    // billion bytes. Surplus samples are ignored.
    if (samples.size() < std::uint64_t{width} * height * channels) return std::nullopt;
    Compressor compressor;
    if (!run_encoder(compressor, samples, channels, width, height, quality, density))
        return std::nullopt;
    return Bytes(compressor.buffer, compressor.buffer + compressor.size);
}

}  // namespace ts::filters
