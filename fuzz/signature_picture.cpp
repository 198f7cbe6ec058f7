// Picture files as signature pictures and as photos to capture a signature
// from: whatever the bytes, every picture that comes out keeps the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/signature_capture.hpp"
#include "engine/signature_image.hpp"

namespace {

// Takes a finished picture, whose png and rgba must both be set as they are dereferenced. The
// pixel count is multiplied in 64 bits so that it cannot wrap below the limit, and rgba needs four
// bytes per pixel: 24 for a 2 by 3 picture.
void check_limits(const ts::engine::SignatureImage& image) {
    using namespace ts::engine;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSignatureSide ||
        image.height > kMaxSignatureSide ||
        std::uint64_t{image.width} * image.height > kMaxSignaturePixels ||
        image.png->size() > kMaxSignatureFileBytes ||
        image.rgba->size() != std::size_t{image.width} * image.height * 4)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::engine;
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto image = decode_signature_image(bytes)) {
        check_limits(*image);
        // The transparent version is a new picture, so it is checked separately.
        if (auto clear = make_background_transparent(*image, 245, 35)) check_limits(*clear);
    }
    if (auto photo = signature_image_from_bytes(bytes)) {
        // A photo is held to the pixel count alone, not to the side limit.
        if (std::uint64_t{photo->width} * photo->height > kMaxSignaturePixels) std::abort();
        // Without a detected frame the whole photo is scanned, so the scan always runs.
        const FrameRect frame =
            find_signature_frame(*photo).value_or(FrameRect{0, 0, photo->width, photo->height});
        if (auto ink = scan_signature_from_image(*photo, frame, 70, 900)) check_limits(*ink);
    }
    return 0;
}
