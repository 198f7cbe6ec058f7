#include "ui/comments/comment_records.hpp"

#include "ui/canvas/comment_drag_state.hpp"

namespace ts::ui {

const std::vector<annot::CommentRecord>& refresh_comment_records(CommentLayerState& layer,
                                                                 const engine::Session* session) {
    if (!session) {
        layer.records.clear();
        layer.threads = {};
        layer.records_edit.reset();
        return layer.records;
    }
    if (layer.records_edit == session->edit_count) return layer.records;
    layer.records = session_comment_records(*session);
    layer.threads = index_comment_threads(layer.records);
    layer.records_edit = session->edit_count;
    return layer.records;
}

const annot::CommentRecord* find_top_level_comment(std::span<const annot::CommentRecord> records,
                                                   std::uint64_t page, std::uint64_t index) {
    for (const annot::CommentRecord& record : records) {
        if (record.page == page && record.index == index && !record.in_reply_to) return &record;
    }
    return nullptr;
}

}  // namespace ts::ui
