#pragma once
// Image data behind the codecs that the general-purpose filters leave out
// (CCITT fax, JBIG2, JPEG 2000), decoded through MuPDF in a context whose
// heap stops at a limit, to exactly the samples the image dictionary
// describes.
#include <cstdint>
#include <optional>

#include "cos/document.hpp"

namespace ts::redact {

struct CodecLayout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bits_per_pixel = 0;
    std::uint64_t row_bytes = 0;
};

// The image's only filter is one of those codecs.
bool is_codec_image(const cos::Dictionary& image);

// Rows top to bottom as the dictionary lays them out; none when the data do
// not decode to that size, or for JPEG 2000 whose colour the dictionary
// does not give or that carries its own alpha.
std::optional<cos::Bytes> decode_codec_samples(const cos::Document& document,
                                               const cos::Stream& image, const CodecLayout& layout);

}  // namespace ts::redact
