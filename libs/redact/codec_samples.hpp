#pragma once
// Image data behind the codecs that the general-purpose filters leave out
// (CCITT fax, JBIG2, JPEG 2000), decoded through MuPDF in a context whose
// heap stops at a limit. `data` is what the codec reads: the image's stored
// bytes after the chain's steps before it.
#include <cstdint>
#include <optional>
#include <span>

#include "cos/document.hpp"
#include "filters/types.hpp"

namespace ts::redact {

struct CodecLayout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bits_per_pixel = 0;
    std::uint64_t row_bytes = 0;
};

// CCITT fax or JBIG2 data as the layout's rows, top to bottom; none when
// they do not decode to that size. `parameters` is the codec's entry of
// /DecodeParms (null when it has none).
std::optional<cos::Bytes> decode_bilevel_samples(const cos::Document& document,
                                                 filters::FilterType codec,
                                                 std::span<const std::uint8_t> data,
                                                 const cos::Object* parameters,
                                                 const CodecLayout& layout);

// A JPEG 2000 picture as 8-bit samples of its own components.
struct JpxPicture {
    cos::Bytes samples;
    std::uint64_t components = 0;
};

// None unless the picture is exactly width × height pixels of 1, 3 or 4
// components without an alpha channel of its own.
std::optional<JpxPicture> decode_jpx_picture(std::span<const std::uint8_t> data,
                                             std::uint64_t width, std::uint64_t height);

}  // namespace ts::redact
