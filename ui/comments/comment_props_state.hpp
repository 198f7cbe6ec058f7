#pragma once
// What the comment properties dialog edits: the style as read and the copy
// the user changes, so that OK can tell which properties changed, and the
// document state it was read from.
#include <cstdint>

#include "annot/comment_style.hpp"
#include "ui/requests/file_lists.hpp"

namespace ts::ui {

struct CommentPropsState {
    annot::CommentStyle edited;
    annot::CommentStyle original;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    bool make_default = false;
    std::uint8_t tab = 0;  // 0 Appearance, 1 General, 2 Review History
    // The comment is named by its place on the page, which a reload of the
    // file may give to another comment: OK applies only while this holds.
    PickBinding binding;
};

}  // namespace ts::ui
