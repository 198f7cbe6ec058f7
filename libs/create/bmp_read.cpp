#include <utility>
#include <variant>

#include "base/overloaded.hpp"
#include "create/image_readers.hpp"
#include "render/picture_decoder.hpp"

namespace ts::create {

namespace {

// The RGBA output stays within the decoded-output limit; the decoder's heap
// holds the picture once more in its own form on the way.
constexpr std::uint64_t kMaxBmpPixels = kMaxDecodedImageBytes / 4;
constexpr std::size_t kBmpDecoderHeap = std::size_t{5} << 29;

}  // namespace

std::expected<PreparedImage, std::string> prepare_bmp(std::span<const std::uint8_t> file) {
    render::PictureDecode decoded = render::decode_picture(file, kMaxBmpPixels, kBmpDecoderHeap);
    return std::visit(
        base::Overloaded{
            [](render::DecodedPicture& picture) -> std::expected<PreparedImage, std::string> {
                // A BMP's stated resolution is not used.
                return prepare_rgba_image(std::move(picture.rgba), picture.width, picture.height,
                                          72, 72);
            },
            [](const render::PictureTooLarge&) -> std::expected<PreparedImage, std::string> {
                return std::unexpected("image too large");
            },
            [](const render::PictureEmpty&) -> std::expected<PreparedImage, std::string> {
                return std::unexpected("no image size");
            },
            [](render::PictureUnreadable& failed) -> std::expected<PreparedImage, std::string> {
                return std::unexpected(std::move(failed.text));
            },
        },
        decoded);
}

}  // namespace ts::create
