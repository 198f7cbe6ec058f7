#pragma once
// Inline images: "BI", key and value pairs, "ID", one separator byte, the data
// and "EI". The data may itself contain "EI", so its end is found by
// computing its length when the dictionary allows, else by searching.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "content/content_error.hpp"
#include "cos/object.hpp"

namespace ts::content {

class OperandReader;

struct InlineImage {
    cos::Dictionary dictionary;  // keys as written, abbreviated or not
    cos::Bytes data;             // as it stands in the content, still encoded
};

struct InlineImageRead {
    InlineImage image;
    std::size_t end = 0;  // just after "EI", or the end of the content
};

// A dictionary that could not be read: the content parser goes on here.
struct InlineImageFailure {
    std::size_t resume = 0;
};

// `pos` is just after the "BI" keyword.
std::variant<InlineImageRead, InlineImageFailure> parse_inline_image(
    std::span<const std::uint8_t> content, std::size_t pos);
// The same, reading keys and values with the content parser's reader.
std::variant<InlineImageRead, InlineImageFailure> parse_inline_image(
    OperandReader& reader, std::span<const std::uint8_t> content, std::size_t pos);

struct InlineImageEnd {
    std::size_t data_end = 0;  // the data ends here
    std::size_t after_ei = 0;  // just after "EI"
};

// Searches for an "EI" preceded by white space and followed by a boundary.
std::optional<InlineImageEnd> find_inline_image_end(std::span<const std::uint8_t> content,
                                                    std::size_t data_start);

// "BI /K v ... ID <data>\nEI\n"; a value that is or holds a stream is
// refused, and nothing is appended.
[[nodiscard]] ContentResult<void> write_inline_image(const InlineImage& image, cos::Bytes& out);

}  // namespace ts::content
