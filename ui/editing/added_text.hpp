#pragma once
// Text boxes this program adds to pages, edited in place: the draft a tab
// holds while a box is open, the one edit it becomes when the user
// finishes, the check that the PDF text fonts can draw its text, and where
// an added item shows on the screen.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "edit/added_content.hpp"
#include "edit/added_items.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/editing/undrawable_text.hpp"

namespace ts::ui {

struct TextureStore;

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

// After an applied edit: the item's own "Edit content" keeps its edit
// (new counter, the edit's rectangle) while the page without it is held;
// any other edit ends it and frees that page through `textures` (none
// without a window).
void settle_added_item_edit(std::optional<AddedItemEdit>& item_edit,
                            const engine::DocumentEdit& edit, std::uint64_t edit_counter,
                            TextureStore* textures);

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

// The item's page rectangle after a drag by `delta` screen points, or none
// for a drag shorter than a point. A move shifts it, a text box keeping its
// height exactly; a resize moves the corner's sides outwards with the
// pointer, a picture keeping its proportions and at least 5 % of its size.
std::optional<std::array<double, 4>> dragged_item_rect(const PageGeometry& geometry,
                                                       const PageInfo& page,
                                                       const edit::AddedContent& item,
                                                       const ItemDrag& drag, ViewPoint delta);

// A copy of the item carrying the rectangle.
edit::AddedContent with_item_rect(edit::AddedContent item, const std::array<double, 4>& rect);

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

// The added items of `page` with their ordinals, in list order.
std::vector<std::pair<std::uint64_t, const AddedItem*>> runs_of_object(
    std::span<const AddedItem> items, std::uint64_t page);

// The edit one draft becomes: "Add text", "Edit content", "Delete content"
// or none. An "Add text" names the new box as the item to select.
std::optional<engine::DocumentEdit> text_run_edit_request(AddedTextState& state,
                                                          const TextBoxDraft& draft,
                                                          std::span<const AddedItem> items);

// True when the box the draft opened on is no longer the one listed at
// its ordinal: the document changed since it opened and the item differs.
bool draft_target_changed(const TextBoxDraft& draft, std::span<const AddedItem> items,
                          std::uint64_t edit_counter);

inline constexpr const char* kTextBoxChangedNotice = "The text box changed; finish or cancel";

// Takes the draft out and returns its edit; the draft is gone afterwards,
// except when its box changed under it: then it stays open with the
// warning and nothing is written.
std::optional<engine::DocumentEdit> take_text_run_edit(AddedTextState& state,
                                                       std::span<const AddedItem> items,
                                                       std::uint64_t edit_counter);

// The engine's check for one box.
using UndrawableCheck = std::optional<char32_t> (*)(const TextBoxSpec&);

// The first character of the draft's text the PDF text fonts can't draw;
// asks `check` only when the draft changed since the last call.
std::optional<char32_t> first_undrawable_char(const TextBoxDraft& draft,
                                              UndrawableCheckCache& cache, UndrawableCheck check);
std::optional<char32_t> first_undrawable_char(const TextBoxDraft& draft,
                                              UndrawableCheckCache& cache);


// The on-screen rectangle of an item's rectangle on a painted page.
ViewRect run_screen_rect(const PageGeometry& geometry, const PageInfo& page,
                         const std::array<double, 4>& rect);

// Ends a finished preview of `page`, freeing its texture.
void release_item_preview(AddedItemPreview& preview, std::uint64_t page, TextureStore& textures);

// The draft's text without trailing white space (Unicode White_Space).
std::string trimmed_box_text(std::string_view text);

}  // namespace ts::ui
