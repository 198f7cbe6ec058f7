#pragma once
// Signature and initials pictures: picture files decoded under fixed limits
// into one record that holds both the pixels and a bounded PNG of them, and
// a light paper background made transparent.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "cos/object.hpp"
#include "render/picture_decoder.hpp"

namespace ts::engine {

inline constexpr std::size_t kMaxSignatureFileBytes = 4'194'304;
inline constexpr std::uint64_t kMaxSignatureFileSide = 8192;
inline constexpr std::uint64_t kMaxSignatureFilePixels = 33'554'432;
inline constexpr std::size_t kSignatureDecoderHeap = 134'217'728;
inline constexpr std::uint32_t kMaxSignatureSide = 4096;
inline constexpr std::uint64_t kMaxSignaturePixels = 4'194'304;
// Deflate level of the pictures made here: quick, since they are remade on
// every change of the background removal.
inline constexpr int kSignaturePngLevel = 1;

struct SignatureImage {
    std::shared_ptr<const cos::Bytes> png = std::make_shared<const cos::Bytes>();
    std::shared_ptr<const cos::Bytes> rgba =
        std::make_shared<const cos::Bytes>();  // rows from the top
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct SignatureImageError {
    enum class Kind { UnsupportedType, TooLarge, PreviewTooLarge, Read, Decode };
    Kind kind = Kind::Decode;
    std::string detail;  // Read: the file-system error; Decode: the codec's
};

std::string signature_image_error_text(const SignatureImageError& error);
std::string signature_image_error_message(SignatureImageError&& error);

// The file's picture upright, as straight (not premultiplied) RGBA, shrunk to
// at most 4096 pixels a side and 4,194,304 in all; PNG and JPEG only.
std::expected<render::DecodedPicture, SignatureImageError> decode_limited_picture(
    std::span<const std::uint8_t> file);

std::expected<SignatureImage, SignatureImageError> decode_signature_image(
    std::span<const std::uint8_t> file);

// Pixels whose darkest channel is `threshold` or lighter vanish; those darker
// by `softness` or more keep their alpha; those between fade.
std::expected<SignatureImage, SignatureImageError> make_background_transparent(
    const SignatureImage& image, std::uint8_t threshold, std::uint8_t softness);

}  // namespace ts::engine
