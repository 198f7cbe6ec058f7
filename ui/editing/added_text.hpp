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
#include "ui/editing/added_text_state.hpp"
#include "ui/editing/undrawable_text.hpp"

namespace ts::ui {

struct TextureStore;

// After an applied edit: the item's own "Edit content" keeps its edit
// (new counter, the edit's rectangle) while the page without it is held;
// any other edit ends it and frees that page through `textures` (none
// without a window).
void settle_added_item_edit(std::optional<AddedItemEdit>& item_edit,
                            const engine::DocumentEdit& edit, std::uint64_t edit_counter,
                            TextureStore* textures);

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

// The topmost of a page's added items (the last listed) whose screen
// rectangle, grown by 2 points, holds `p`.
std::optional<std::size_t> added_item_at(const PageGeometry& geometry, const PageInfo& page,
                                         std::span<const AddedItem> items, ViewPoint p);

// Ends a finished preview of `page`, freeing its texture.
void release_item_preview(AddedItemPreview& preview, std::uint64_t page, TextureStore& textures);

// The draft's text without trailing white space (Unicode White_Space).
std::string trimmed_box_text(std::string_view text);

}  // namespace ts::ui
