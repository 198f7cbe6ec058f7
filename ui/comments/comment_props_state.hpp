#pragma once
// What the comment properties dialog edits: the style as read and the copy
// the user changes, so that OK can tell which properties changed.
#include <cstdint>

#include "annot/comment_style.hpp"

namespace ts::ui {

struct CommentPropsState {
    annot::CommentStyle edited;
    annot::CommentStyle original;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    bool make_default = false;
    std::uint8_t tab = 0;  // the dialog's first tab
};

}  // namespace ts::ui
