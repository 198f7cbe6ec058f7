#pragma once
// What a tab keeps of the text boxes and pictures this program adds to
// pages: the draft of the box open for typing, the item being moved or
// resized, and the page shown without it meanwhile.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "edit/added_content.hpp"
#include "edit/added_items.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// Text, rectangle (display units of the page, y upward), size, colour,
// bold, italic, family (0 Helvetica, 1 Times, 2 Courier) and alignment
// (0 left, 1 centre, 2 right, 3 justify) of an added text box.
using TextBoxSpec = edit::AddedText;
using AddedItem = edit::AddedItem;

struct TextBoxDraft {
    std::optional<std::uint64_t> existing;  // the ordinal on its page; none for a new box
    std::uint64_t page = 0;
    TextBoxSpec spec;
    // What the box was when it opened: the session's edit counter and the
    // item as listed then, so that an undo or reload under the open draft
    // is not mistaken for the same box.
    std::uint64_t opened_at_edit = 0;
    std::optional<TextBoxSpec> opened_spec;
    bool focus_request = true;
};

// The last draft checked for undrawable characters and the answer.
struct UndrawableCheckCache {
    std::optional<std::pair<TextBoxSpec, std::optional<char32_t>>> entry;
    bool busy = false;  // guards against re-entrant use within a frame
};

// A page rendered without the item being moved or edited, shown until the
// page's next rendering after the edit.
struct AddedItemPreview {
    bool active = false;
    std::uint64_t document = 0;
    std::uint64_t page = 0;
    std::uint64_t ordinal = 0;
    bool finished = false;
    std::optional<ImTextureID> texture;
};

// The added item being moved or resized on its page: which item, the
// session's edit counter when its last change applied, where it stands now
// and whether that moved, and the page rendered without it (a texture).
struct AddedItemEdit {
    std::uint64_t page = 0;
    std::uint64_t ordinal = 0;
    std::uint64_t edit_counter = 0;
    std::array<double, 4> rect{};
    bool rect_changed = false;
    std::optional<ImTextureID> preview;
};

// The move of an added item, or its resize by one corner: the corner's
// sides are the minimum (left, top on screen) ones where its flags are set.
struct ItemDrag {
    std::uint64_t page = 0;
    std::uint64_t ordinal = 0;
    bool resize = false;
    bool min_x = false;
    bool min_y = false;
    ViewPoint start;  // screen
};

struct AddedTextState {
    std::optional<TextBoxDraft> draft;
    // Turned into the tab's selected item once the page lists that many items.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> item_to_select;
    UndrawableCheckCache undrawable_cache;
    AddedItemPreview preview;
    std::optional<ItemDrag> item_drag;
    // Shown under the open box: the text can't be drawn, or the box
    // changed under the draft.
    std::optional<std::string> warning;
};

}  // namespace ts::ui
