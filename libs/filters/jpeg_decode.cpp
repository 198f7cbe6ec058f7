/*
 * Decodes a JPEG held in memory into one tightly packed sample buffer. decode_jpeg_samples checks
 * the arguments and owns both the libjpeg state and the buffer, while run_decoder drives libjpeg
 * over them. A libjpeg error lands back at the setjmp in run_decoder, which returns false, and the
 * state is released when decode_jpeg_samples returns.
 */
#include "filters/jpeg_decode.hpp"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include "filters/jpeg_errors.hpp"

namespace ts::filters {
namespace {

struct Decompressor {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    bool created = false;
    ~Decompressor() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

// The setjmp stands here, in a function whose state all lives behind its
// reference parameters, so that nothing it reads after a jump is a local
// changed since the jump target was set.
bool run_decoder(Decompressor& d, std::span<const std::uint8_t> jpeg, std::uint64_t width,
                 std::uint64_t height, int channels, std::optional<bool> color_transform,
                 Bytes& samples) {
    // Handlers and jump target come before jpeg_create_decompress, which can already report an
    // error; libjpeg's default error_exit would end the process.
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = jpeg_jump_out;
    d.errors.manager.output_message = jpeg_stay_quiet;
    if (setjmp(d.errors.jump) != 0) return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.info.mem->max_memory_to_use = static_cast<long>(kJpegMemoryLimit);
    jpeg_mem_src(&d.info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    if (d.info.image_width != width || d.info.image_height != height) return false;
    // CMYK is read as stored: only Adobe's marker says how viewers take it,
    // and the encoder writes that marker back.
    if (channels == 4 && !d.info.saw_Adobe_marker) return false;
    // jpeg_read_header has guessed the stored colour space; an override must come before
    // jpeg_start_decompress, which picks the conversion from it.
    if (color_transform && d.info.num_components == 3) {
        d.info.jpeg_color_space = *color_transform ? JCS_YCbCr : JCS_RGB;
    } else if (color_transform && d.info.num_components == 4) {
        d.info.jpeg_color_space = *color_transform ? JCS_YCCK : JCS_CMYK;
    }
    // A conversion libjpeg lacks, such as CMYK to RGB, fails in jpeg_start_decompress through the
    // error jump.
    d.info.out_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != channels || d.info.output_width != width ||
        d.info.output_height != height) {
        return false;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(width) * channels;
    samples.resize(row_bytes * height);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row =
            samples.data() + static_cast<std::size_t>(d.info.output_scanline) * row_bytes;
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

std::optional<Bytes> decode_jpeg_samples(std::span<const std::uint8_t> jpeg, std::uint64_t width,
                                         std::uint64_t height, std::uint64_t components,
                                         std::optional<bool> color_transform) {
    const int channels = components == 1 || components == 4 ? static_cast<int>(components) : 3;
    if (jpeg.empty() || width == 0 || height == 0) return std::nullopt;
    // Dividing avoids the overflow that width * height * channels could hit. With height 20000 and
    // 3 channels the bound is 8947, so width 8947 passes and 8948 is refused.
    if (width > kJpegMemoryLimit / height / channels) return std::nullopt;
    Decompressor decompressor;
    Bytes samples;
    if (!run_decoder(decompressor, jpeg, width, height, channels, color_transform, samples))
        return std::nullopt;
    return samples;
}

}  // namespace ts::filters
