#pragma once
// What the comments panel reads of a document: its comment records, the
// replies of each comment found through one index by /NM, the status and
// checkmark those replies carry, and the pages.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/engine.hpp"
#include "inspect/summary.hpp"
#include "ui/canvas/page_info.hpp"

namespace ts::ui {

// Built once per change of the comment list, so that a frame does not look
// through every record for the replies of each one.
struct CommentThreads {
    // The records whose /IRT is that name, in list order.
    std::unordered_map<std::string, std::vector<std::size_t>> replies;
    // Differs between any two indexes made in the process, so that what is
    // kept of a comment list knows when the list was read again.
    std::uint64_t generation = 0;
};

// The session's comment records; none for a view-only session.
std::vector<annot::CommentRecord> session_comment_records(const engine::Session& session);

CommentThreads index_comment_threads(std::span<const annot::CommentRecord> records);

struct CommentReading;

// The tab's copy of the session's comments (with their replies indexed),
// read again only when the session's edit count moved since it was read;
// none without a session.
const std::vector<annot::CommentRecord>& refresh_comment_records(CommentReading& reading,
                                                                 const engine::Session* session);

struct CommentsDocument {
    std::span<const annot::CommentRecord> records;  // document order
    const CommentThreads* threads = nullptr;        // of `records`
    std::span<const PageInfo> pages;
    std::uint64_t current_page = 0;
    std::span<const inspect::AttachmentEntry> attachments;
};

// Positions in `records` of the comment's replies; none without a name.
std::span<const std::size_t> comment_replies(const CommentsDocument& document,
                                             const annot::CommentRecord& record);

// The state of the latest reply that carries one other than "Marked" and
// "Unmarked"; none when no reply does.
std::optional<std::string_view> comment_review_status(const CommentsDocument& document,
                                                      const annot::CommentRecord& record);

// The review status and checkmark of a comment from its replies
// (positions in `records`), as comment_review_status and comment_checked
// give them, for callers that already hold the replies.
std::optional<std::string_view> review_status_of(std::span<const annot::CommentRecord> records,
                                                 std::span<const std::size_t> replies);
bool checked_of(std::span<const annot::CommentRecord> records,
                std::span<const std::size_t> replies);

// The review status, "None" without one.
std::string_view comment_status_text(const CommentsDocument& document,
                                     const annot::CommentRecord& record);
// The latest "Marked" or "Unmarked" reply says "Marked".
bool comment_checked(const CommentsDocument& document, const annot::CommentRecord& record);
// "Checked" or "Unchecked".
std::string_view checkmark_text(bool checked);

}  // namespace ts::ui
