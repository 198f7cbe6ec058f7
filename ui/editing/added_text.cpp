/*
 * Turns an open text box draft into at most one document edit, and maps added items between page
 * units and the screen for hit tests and drags. Finishing a box goes through take_text_run_edit,
 * which first asks draft_target_changed whether the box is still the one opened, then lets
 * text_run_edit_request choose the edit. Edits are returned, not applied. An item is known only by
 * its page and its position among that page's items, so an ordinal has to be looked up again in
 * the current list after the document changes.
 */
#include "ui/editing/added_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/line_breaking.hpp"
#include "edit/text_box_layout.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_rendering.hpp"
#include "ui/editing/added_item_frames.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

bool blank(std::string_view text) { return base::trim_white_space(text).empty(); }

// Numbers compared as numbers: a NaN is never equal, so a NaN field counts
// as a change.
bool same_box(const TextBoxSpec& a, const TextBoxSpec& b) { return a == b; }

// Works on a copy, so the open draft keeps the spaces the user is still typing after.
TextBoxSpec trimmed_spec(const TextBoxSpec& spec) {
    TextBoxSpec out = spec;
    out.text = trimmed_box_text(spec.text);
    return out;
}

// The pointer refers into `items` and is good only as long as that list; an ordinal past the
// page's last item gives null.
const AddedItem* item_at(std::span<const AddedItem> items, std::uint64_t page,
                         std::uint64_t ordinal) {
    for (const auto& [n, item] : runs_of_object(items, page))
        if (n == ordinal) return item;
    return nullptr;
}

std::optional<char32_t> engine_check(const TextBoxSpec& spec) {
    // Arabic letters are written with the built-in shaped face, so only
    // what that face lacks counts.
    return edit::has_arabic_letters(spec.text) ? edit::first_undrawable_added_text_char(spec.text)
                                               : edit::first_undrawable_text_char(spec);
}

}  // namespace

// `end` is the byte offset just past the last code point that isn't white space. For "a b"
// followed by two spaces it stops at 3; leading and inner spaces stay, and text of white space
// alone comes out empty.
std::string trimmed_box_text(std::string_view text) {
    std::size_t end = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = base::next_code_point(text, pos);
        if (!base::is_white_space(c)) end = pos;
    }
    return std::string(text.substr(0, end));
}

// The ordinal counts this page's items only: with items on pages 0, 1, 0, page 0 gets ordinals 0
// and 1 for list places 0 and 2. The pointers refer into `items`.
std::vector<std::pair<std::uint64_t, const AddedItem*>> runs_of_object(
    std::span<const AddedItem> items, std::uint64_t page) {
    std::vector<std::pair<std::uint64_t, const AddedItem*>> out;
    for (const AddedItem& item : items)
        if (item.page == page) out.emplace_back(out.size(), &item);
    return out;
}

std::optional<engine::DocumentEdit> text_run_edit_request(AddedTextState& state,
                                                          const TextBoxDraft& draft,
                                                          std::span<const AddedItem> items) {
    const TextBoxSpec spec = trimmed_spec(draft.spec);
    if (!draft.existing) {
        if (blank(spec.text)) return std::nullopt;
        // A new item is expected at the end of its page's list, so its ordinal is the present
        // count: with two items there, ordinal 2.
        state.item_to_select = std::pair{draft.page, runs_of_object(items, draft.page).size()};
        return engine::DocumentEdit(engine::edits::AddText{spec, draft.page});
    }
    const std::uint64_t ordinal = *draft.existing;
    if (blank(spec.text))
        return engine::DocumentEdit(engine::edits::DeleteAddedItem{draft.page, ordinal});
    const AddedItem* item = item_at(items, draft.page, ordinal);
    if (!item) return std::nullopt;
    const auto* listed = std::get_if<edit::AddedText>(&item->content);
    // Finishing an untouched box, or one that only gained trailing white space, makes no edit.
    if (!listed || same_box(*listed, spec)) return std::nullopt;
    return engine::DocumentEdit(engine::edits::EditAddedItem{spec, draft.page, ordinal});
}

// A moved edit counter alone is not enough, as the edit may have been elsewhere. If an earlier
// item was deleted, though, the same ordinal now names another item or none, and the comparison
// with the text and format seen at opening tells.
bool draft_target_changed(const TextBoxDraft& draft, std::span<const AddedItem> items,
                          std::uint64_t edit_counter) {
    if (!draft.existing || edit_counter == draft.opened_at_edit) return false;
    const AddedItem* item = item_at(items, draft.page, *draft.existing);
    const auto* listed = item ? std::get_if<edit::AddedText>(&item->content) : nullptr;
    return !listed || !draft.opened_spec || !same_box(*listed, *draft.opened_spec);
}

std::optional<engine::DocumentEdit> take_text_run_edit(AddedTextState& state,
                                                       std::span<const AddedItem> items,
                                                       std::uint64_t edit_counter) {
    if (!state.draft) return std::nullopt;
    if (draft_target_changed(*state.draft, items, edit_counter)) {
        // Said once: the next finish writes the typed text over the box as
        // it is now (or, with the box gone, writes nothing).
        TextBoxDraft& draft = *state.draft;
        const AddedItem* item = item_at(items, draft.page, *draft.existing);
        const auto* listed = item ? std::get_if<edit::AddedText>(&item->content) : nullptr;
        // Taking the present counter and content as the new starting point lets the next finish
        // through, unless yet another edit comes between.
        draft.opened_at_edit = edit_counter;
        draft.opened_spec = listed ? std::optional<TextBoxSpec>(*listed) : std::nullopt;
        state.warning = std::string(tr(kTextBoxChangedNotice));
        return std::nullopt;
    }
    const TextBoxDraft draft = std::move(*state.draft);
    // Moving from the optional leaves it engaged, so the reset is what closes the box. It happens
    // even when the request below yields no edit.
    state.draft.reset();
    state.warning.reset();
    return text_run_edit_request(state, draft, items);
}

std::optional<char32_t> first_undrawable_char(const TextBoxDraft& draft,
                                              UndrawableCheckCache& cache, UndrawableCheck check) {
    TextBoxSpec key = trimmed_spec(draft.spec);
    // The whole trimmed box is the key: a new size asks again, a trailing space doesn't. A NaN
    // field never matches, so such a box is checked on each call.
    if (cache.entry && same_box(cache.entry->first, key)) return cache.entry->second;
    // A call made while the check is still running gets its own answer and leaves the cache entry
    // to the outer call.
    if (cache.busy) return check(key);
    cache.busy = true;
    const std::optional<char32_t> answer = check(key);
    cache.entry.emplace(std::move(key), answer);
    cache.busy = false;
    return answer;
}

std::optional<char32_t> first_undrawable_char(const TextBoxDraft& draft,
                                              UndrawableCheckCache& cache) {
    return first_undrawable_char(draft, cache, engine_check);
}

// Works in fractions of the unrotated page, turns them, then scales to the painted rectangle. Page
// y counts up and screen y down, so on a 200 x 100 page {20, 40, 120, 80} becomes (0.1, 0.2) to
// (0.6, 0.6). The sides of geometry.size are divisors and must not be zero.
ViewRect run_screen_rect(const PageGeometry& geometry, const PageInfo& page,
                         const std::array<double, 4>& rect) {
    const double w = geometry.size.width;
    const double h = geometry.size.height;
    const double height = page.height;
    std::array<ViewPoint, 2> corners{
        ViewPoint{float(rect[0] / w), float((height - rect[3]) / h)},
        ViewPoint{float(rect[2] / w), float((height - rect[1]) / h)},
    };
    const ViewRect& r = geometry.rect;
    for (ViewPoint& f : corners) {
        switch (geometry.rotation) {
            case 90:
                // The braces build a new point before the assignment, so both parts read the old
                // `f`. The example corners become (0.8, 0.1) and (0.4, 0.6).
                f = {1 - f.y, f.x};
                break;
            case 180:
                f = {1 - f.x, 1 - f.y};
                break;
            case 270:
                f = {f.y, 1 - f.x};
                break;
            default:
                break;
        }
        f = {r.min_x + f.x * r.width(), r.min_y + f.y * r.height()};
    }
    // After a turn the first corner need not be the top left one, so the sides are sorted again.
    return {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
}

namespace {

// The lambda's spelled-out return type keeps this a reference into `item`; a deduced one would
// copy the array and leave the reference dangling.
const std::array<double, 4>& rect_of(const edit::AddedContent& item) {
    return std::visit([](const auto& content) -> const std::array<double, 4>& {
        return content.rect;
    }, item);
}

}  // namespace

std::optional<std::size_t> added_item_at(const PageGeometry& geometry, const PageInfo& page,
                                         std::span<const AddedItem> items, ViewPoint p) {
    // The same slack added_items_step uses to start a drag, so the item that shows the move cursor
    // is the one a press grabs.
    constexpr float kSlack = 2.0f;
    for (std::size_t i = items.size(); i-- > 0;)
        if (run_screen_rect(geometry, page, rect_of(items[i].content)).grown(kSlack).contains(p))
            return i;
    return std::nullopt;
}

std::optional<std::array<double, 4>> dragged_item_rect(const PageGeometry& geometry,
                                                       const PageInfo& page,
                                                       const edit::AddedContent& item,
                                                       const ItemDrag& drag, ViewPoint delta) {
    // Written as a negated comparison so that a NaN distance also counts as no drag.
    if (!(std::hypot(delta.x, delta.y) >= 1.0)) return std::nullopt;
    const std::array<double, 4>& old = rect_of(item);
    const ViewRect r =
        dragged_item_screen_rect(run_screen_rect(geometry, page, old),
                                 std::holds_alternative<edit::AddedImage>(item), drag, delta);
    const ViewPoint a = screen_to_page_units(geometry, {r.min_x, r.min_y});
    const ViewPoint b = screen_to_page_units(geometry, {r.max_x, r.max_y});
    const double height = page.height;
    // The converted points measure y down from the page's top, so the larger y becomes the bottom
    // side: on a 100 high page, 20 and 60 give 40 to 80.
    std::array<double, 4> rect{std::min(a.x, b.x), height - std::max(a.y, b.y),
                               std::max(a.x, b.x), height - std::min(a.y, b.y)};
    // The trip through float screen coordinates can change the height slightly, so a moved text
    // box takes its old height below the new top.
    if (!drag.resize && std::holds_alternative<edit::AddedText>(item))
        rect[1] = rect[3] - (old[3] - old[1]);
    return rect;
}

edit::AddedContent with_item_rect(edit::AddedContent item, const std::array<double, 4>& rect) {
    std::visit([&](auto& content) { content.rect = rect; }, item);
    return item;
}

void settle_added_item_edit(std::optional<AddedItemEdit>& item_edit,
                            const engine::DocumentEdit& edit, std::uint64_t edit_counter,
                            TextureStore* textures) {
    if (!item_edit) return;
    const auto* changed = edit.as<engine::edits::EditAddedItem>();
    // Without a held preview even the item's own edit falls through and ends the editing state.
    if (changed && changed->page == item_edit->page && changed->item_index == item_edit->ordinal &&
        item_edit->preview) {
        item_edit->edit_counter = edit_counter;
        item_edit->rect = rect_of(changed->content);
        item_edit->rect_changed = true;
        return;
    }
    // The release comes before the reset, which would drop the handle to the texture.
    if (item_edit->preview && textures) textures->release(*item_edit->preview);
    item_edit.reset();
}

void release_item_preview(AddedItemPreview& preview, std::uint64_t page, TextureStore& textures) {
    // A preview still being made is left alone, and a second call finds `active` false, so a
    // texture is not released twice.
    if (!preview.active || preview.page != page || !preview.finished) return;
    if (preview.texture) textures.release(*preview.texture);
    preview.texture.reset();
    preview.active = false;
    preview.finished = false;
}

}  // namespace ts::ui
