#pragma once
// The comment records of an open document, as the comment tools look them
// up by page and /Annots index.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/engine.hpp"
#include "ui/canvas/comment_threads.hpp"

namespace ts::ui {

// The top-level comment (not a reply) at that page and index.
const annot::CommentRecord* find_top_level_comment(std::span<const annot::CommentRecord> records,
                                                   std::uint64_t page, std::uint64_t index);

}  // namespace ts::ui
