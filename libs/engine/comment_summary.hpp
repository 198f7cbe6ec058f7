#pragma once
// User-facing names of comments and the text of the "Summary of Comments".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "cos/document.hpp"

namespace ts::engine {

// The document's comments, each date in display form ("2026-12-16 10:00").
std::vector<annot::CommentRecord> read_comments_for_display(const cos::Document& document);

enum class CommentSummaryOrder : std::uint8_t { Page = 0, Author = 1, Date = 2, Type = 3 };

std::string annotation_kind_name(std::string_view subtype);

// By intent (typewriter, callout, cloud), else by subtype.
std::string comment_kind_label(const annot::CommentRecord& comment);

std::string comment_summary_text(std::string_view title, const std::vector<annot::CommentRecord>& comments,
                                 CommentSummaryOrder order);

// Appends the replies to `parent_id`, each followed by its own replies, at
// most 65 levels deep.
void write_comment_replies(std::string& out, const std::vector<annot::CommentRecord>& comments,
                           std::string_view parent_id, std::uint32_t depth);

}  // namespace ts::engine
