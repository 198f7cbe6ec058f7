#pragma once
// The list of every comment of a document, as the comments panel and the
// canvas show it.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::annot {

struct CommentRecord {
    std::size_t page = 0;
    std::size_t index = 0;  // raw position in the page's /Annots
    std::string subtype;
    std::array<float, 4> rect{};  // normalised; all 0 when /Rect is not four numbers
    std::optional<std::array<float, 3>> colour;
    std::vector<std::array<float, 8>> quads;
    std::optional<std::string> author;
    std::optional<std::string> subject;
    std::optional<std::string> contents;  // line ends as LF
    std::optional<std::string> modified;
    std::optional<std::string> name;
    std::optional<std::string> in_reply_to;
    std::optional<std::string> state;
    std::optional<std::string> intent;
    bool locked = false;
    bool fill_sign = false;
    bool operator==(const CommentRecord&) const = default;
};

// Sorted by page, then by top edge from the top down (stable). Never fails:
// a document without a page tree has no comments.
std::vector<CommentRecord> read_comment_list(const cos::Document& document);

}  // namespace ts::annot
