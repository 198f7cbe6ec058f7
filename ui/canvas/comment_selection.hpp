#pragma once
// The comment selected in a tab, which the page, the edit path and the
// Comments panel share: the selected comment, whether the panel is to bring
// it into view, and the card in edit mode.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/canvas/comment_key.hpp"

namespace ts::ui {

// The card in edit mode while `text` is present. One opened by the user
// takes the keyboard at once; one opened on a highlight just made waits for
// a click, so that the keys that undo the highlight still reach the
// document.
struct CommentEditTarget {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    std::optional<std::string> text;
    bool takes_keyboard = true;
};

struct CommentSelection {
    std::optional<CommentKey> selected;
    bool reveal_selected = false;  // open the selected card's group and scroll to it
    std::optional<CommentEditTarget> edit_target;
};

}  // namespace ts::ui
