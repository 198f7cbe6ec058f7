#pragma once
// Content-stream operations and the parsed and joined forms of page content.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_error.hpp"
#include "content/inline_image.hpp"
#include "cos/object.hpp"

namespace ts::content {

// The content of one page or form as one byte sequence. Each stream's decoded
// bytes are followed by exactly one space; stream_ends[i] is the offset just
// after the space that follows stream i.
struct JoinedContent {
    cos::Bytes bytes;
    std::vector<std::size_t> stream_ends;
};

struct Operation {
    std::string op;  // the operator as written ("cm", "T*", "BI" for an inline image)
    std::vector<cos::Object> operands;
    // Only for "BI"; held apart so that the many operations without one stay small.
    std::shared_ptr<const InlineImage> inline_image;
    // [start, end) in the parsed content, from the first operand to the end of
    // the operator; 0, 0 for an operation that has no place yet.
    std::size_t start = 0;
    std::size_t end = 0;
};

struct StreamFlags {
    bool starts_in_comment = false;  // the stream begins inside an earlier stream's comment
    bool ends_in_comment = false;    // a comment runs over the stream's separator

    friend bool operator==(const StreamFlags&, const StreamFlags&) = default;
};

struct ParsedContent {
    std::vector<Operation> operations;
    std::vector<StreamFlags> stream_flags;  // one per stream end passed in
    // Stray delimiters, failed objects (or the rest of the content after an
    // unterminated string), bytes of unreadable inline images, and operands
    // left without an operator. Callers that rewrite content test it.
    std::size_t skipped = 0;
    // Set when the parsed form would not fit its budget: then nothing was
    // kept, `skipped` is the whole content and the page cannot be used.
    std::optional<ContentError> error;
};

// An operation for new content: no inline image, no place yet.
Operation new_operation(std::string_view op, std::vector<cos::Object> operands);

}  // namespace ts::content
