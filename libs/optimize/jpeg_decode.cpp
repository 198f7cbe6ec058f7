#include "optimize/jpeg_decode.hpp"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// After <cstddef> and <cstdio>: jpeglib.h uses size_t and FILE without
// including their headers.
#include <jpeglib.h>

namespace ts::optimize {
namespace {

// libjpeg reports fatal errors by calling error_exit, which must not
// return; it jumps back to decode_jpeg_samples. Everything that owns memory
// is created before the jump target so that nothing is skipped on the way.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

[[noreturn]] void jump_out(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void stay_quiet(j_common_ptr) {}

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
                 std::uint64_t height, int channels, cos::Bytes& samples) {
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = jump_out;
    d.errors.manager.output_message = stay_quiet;
    if (setjmp(d.errors.jump) != 0) return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.info.mem->max_memory_to_use = static_cast<long>(kJpegMemoryLimit);
    jpeg_mem_src(&d.info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    if (d.info.image_width != width || d.info.image_height != height) return false;
    d.info.out_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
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

std::optional<cos::Bytes> decode_jpeg_samples(std::span<const std::uint8_t> jpeg,
                                              std::uint64_t width, std::uint64_t height,
                                              std::uint64_t components) {
    const int channels = components == 1 ? 1 : 3;
    if (jpeg.empty() || width == 0 || height == 0) return std::nullopt;
    if (width > kJpegMemoryLimit / height / channels) return std::nullopt;
    Decompressor decompressor;
    cos::Bytes samples;
    if (!run_decoder(decompressor, jpeg, width, height, channels, samples)) return std::nullopt;
    return samples;
}

}  // namespace ts::optimize
