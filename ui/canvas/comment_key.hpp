#pragma once
// How the comments panel names a comment and orders its list.
#include <cstdint>
#include <utility>

namespace ts::ui {

// (page, index in the page's /Annots): how every edit names a comment.
using CommentKey = std::pair<std::uint64_t, std::uint64_t>;

enum class CommentSortMode : std::uint8_t { Page = 0, Author, Date, Type, Colour };

}  // namespace ts::ui
