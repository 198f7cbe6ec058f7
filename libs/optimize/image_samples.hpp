#pragma once
// What the image passes can read of an image XObject: its colour space,
// filter and Decode array, and its samples as plain 8-bit grey or RGB. Each
// answer is "no" or nothing when the image is not one they handle.
#include <cstdint>
#include <optional>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace ts::optimize {

inline constexpr std::size_t kImageDecodeCap = std::size_t{1} << 30;

struct ColorSpaceComponents {
    bool supported = false;
    std::uint64_t components = 0;
    friend bool operator==(const ColorSpaceComponents&, const ColorSpaceComponents&) = default;
};

// Grey (1) and RGB-like (3) spaces only.
ColorSpaceComponents image_color_space_components(const cos::Document& document,
                                                  const cos::Object& color_space);

enum class ImageFilterKind { Lossless, Dct, Unsupported };

ImageFilterKind image_filter_kind(const cos::Dictionary& image);

// The Decode array is [0 1] for each component.
bool decode_is_identity(const cos::Document& document, const cos::Object& decode,
                        std::uint64_t components);

// Width × height × components bytes, rows top to bottom; nothing when the
// filter is unsupported, decoding fails or the data do not match the size.
std::optional<cos::Bytes> decode_image_samples(const cos::Stream& image, std::uint64_t components);

}  // namespace ts::optimize
