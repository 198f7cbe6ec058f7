/*
 * Reads a session's comments and works out a comment's review status and checkmark from its
 * replies. refresh_comment_records fills the reading in order: the records, then the index of
 * positions into them, then the edit count that marks both as current. Lookups go from a comment's
 * name to the positions of its replies and walk those backwards, so that the latest state wins.
 * Positions and returned views refer to the records and the index, so they hold only until the
 * next re-read.
 */
#include "ui/canvas/comment_threads.hpp"

#include <atomic>

#include "ui/canvas/comment_reading.hpp"

namespace ts::ui {

namespace {

// Splits the states into two families, so that a checkmark reply never hides a review status, nor
// the other way round.
bool is_mark(std::string_view state) { return state == "Marked" || state == "Unmarked"; }

}  // namespace

std::vector<annot::CommentRecord> session_comment_records(const engine::Session& session) {
    if (!session.document) return {};
    return annot::read_comment_list(*session.document);
}

CommentThreads index_comment_threads(std::span<const annot::CommentRecord> records) {
    static std::atomic<std::uint64_t> made = 0;
    CommentThreads threads;
    // Counts from 1, which leaves 0 to a default-built index.
    threads.generation = ++made;
    for (std::size_t at = 0; at < records.size(); ++at) {
        if (records[at].in_reply_to) threads.replies[*records[at].in_reply_to].push_back(at);
    }
    return threads;
}

const std::vector<annot::CommentRecord>& refresh_comment_records(CommentReading& reading,
                                                                 const engine::Session* session) {
    if (!session) {
        reading.records.clear();
        reading.threads = {};
        // Forgets the count as well: a session with the same count would otherwise pass for
        // already read and show an empty list.
        reading.records_edit.reset();
        return reading.records;
    }
    if (reading.records_edit == session->edit_count) return reading.records;
    reading.records = session_comment_records(*session);
    reading.threads = index_comment_threads(reading.records);
    reading.records_edit = session->edit_count;
    return reading.records;
}

std::span<const std::size_t> comment_replies(const CommentsDocument& document,
                                             const annot::CommentRecord& record) {
    if (!record.name || !document.threads) return {};
    const auto found = document.threads->replies.find(*record.name);
    if (found == document.threads->replies.end()) return {};
    return found->second;
}

std::optional<std::string_view> review_status_of(std::span<const annot::CommentRecord> records,
                                                 std::span<const std::size_t> replies) {
    // With the replies "Accepted", "Marked", "Rejected", "Unmarked" in list order, this skips
    // "Unmarked" and gives "Rejected", while checked_of stops at "Unmarked" and gives false.
    for (auto at = replies.rbegin(); at != replies.rend(); ++at) {
        const std::optional<std::string>& state = records[*at].state;
        if (state && !is_mark(*state)) return *state;
    }
    return std::nullopt;
}

bool checked_of(std::span<const annot::CommentRecord> records,
                std::span<const std::size_t> replies) {
    for (auto at = replies.rbegin(); at != replies.rend(); ++at) {
        const std::optional<std::string>& state = records[*at].state;
        if (state && is_mark(*state)) return *state == "Marked";
    }
    return false;
}

std::optional<std::string_view> comment_review_status(const CommentsDocument& document,
                                                      const annot::CommentRecord& record) {
    return review_status_of(document.records, comment_replies(document, record));
}

std::string_view comment_status_text(const CommentsDocument& document,
                                     const annot::CommentRecord& record) {
    return comment_review_status(document, record).value_or("None");
}

bool comment_checked(const CommentsDocument& document, const annot::CommentRecord& record) {
    return checked_of(document.records, comment_replies(document, record));
}

std::string_view checkmark_text(bool checked) { return checked ? "Checked" : "Unchecked"; }

}  // namespace ts::ui
