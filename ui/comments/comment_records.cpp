/*
 * Scans the records in order and returns a pointer into the caller's span, valid only as long as
 * those records are.
 */
#include "ui/comments/comment_records.hpp"

namespace ts::ui {

const annot::CommentRecord* find_top_level_comment(std::span<const annot::CommentRecord> records,
                                                   std::uint64_t page, std::uint64_t index) {
    for (const annot::CommentRecord& record : records) {
        if (record.page == page && record.index == index && !record.in_reply_to) return &record;
    }
    return nullptr;
}

}  // namespace ts::ui
