// Arbitrary bytes read as a form picture: the header readers and the PNG and
// GIF decoding agree on sizes and never exceed the pixel limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "xfa/form_pictures.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto header_size = ts::xfa::picture_pixel_size(bytes);
    (void)ts::xfa::scan_jpeg_header(bytes);
    const auto decoded = ts::xfa::decode_png_or_gif(bytes);
    if (decoded) {
        const std::size_t count = std::size_t{decoded->width} * decoded->height;
        const std::size_t samples = decoded->colour_space == "DeviceGray" ? 1 : 3;
        if (!ts::xfa::picture_size_is_usable({decoded->width, decoded->height})) std::abort();
        if (decoded->pixels.size() != count * samples) std::abort();
        if (decoded->alpha && decoded->alpha->size() != count) std::abort();
        if (ts::xfa::is_png_picture(bytes) &&
            (!header_size || header_size->width != decoded->width ||
             header_size->height != decoded->height)) {
            std::abort();
        }
    }
    return 0;
}
