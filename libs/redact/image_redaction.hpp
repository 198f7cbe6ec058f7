#pragma once
// Blanking the pixels of an image XObject that lie under redaction marks.
// The general-purpose filters of its chain are decoded, then the codec that
// ends it: raw samples, 8-bit grey, RGB or CMYK JPEG (written again as
// JPEG) and CCITT fax, JBIG2 and JPEG 2000 (written again losslessly) are
// edited, a soft or stencil mask with them. Anything else (a codec inside
// a chain, colour spaces whose component count cannot be told, masks that
// cannot be edited, data that do not decode) is refused.
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "cos/document.hpp"
#include "cos/geometry.hpp"

namespace ts::redact {

// Width × Height above this is refused.
inline constexpr std::uint64_t kMaxRedactedImagePixels = std::uint64_t{1} << 26;

struct ImageRefused {
    friend bool operator==(const ImageRefused&, const ImageRefused&) = default;
};
struct ImageUnchanged {
    friend bool operator==(const ImageUnchanged&, const ImageUnchanged&) = default;
};
// A new image stream with the covered pixels blanked, and its soft or
// stencil mask blanked likewise when it had one that changed (the caller
// stores the mask and points the image's `mask_key` entry at it).
struct ImageReplaced {
    cos::Stream stream;
    std::optional<cos::Stream> mask{};
    std::string_view mask_key{};  // "SMask" or "Mask"
};
using ImageRedaction = std::variant<ImageRefused, ImageUnchanged, ImageReplaced>;

// `ctm` is the matrix at the "Do"; `marks` are in page space. The stream
// and the document are not changed.
ImageRedaction redact_image(const cos::Document& document, const cos::Stream& image,
                            const cos::Matrix& ctm, std::span<const cos::Rect> marks);

// Components of the image's /ColorSpace; none when it cannot be told.
std::optional<int> image_color_components(const cos::Document& document,
                                          const cos::Dictionary& image);

bool image_filter_supported(std::string_view filter);

}  // namespace ts::redact
