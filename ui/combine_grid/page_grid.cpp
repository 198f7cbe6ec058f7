/*
 * Lays out and draws the card grid each frame, then applies what the cards and the pointer asked
 * for. show_combine_grid builds the items, passes them to draw_page_grid as GridInputs and copies
 * the GridOutputs back into the Combine state. The slots recorded while drawing serve show_drag
 * for drops and the zoom code for finding a card to keep in place. page_size_control and
 * page_size_keys only set pending_zoom; show_combine_grid consumes it, so that zoom and scroll
 * position change together.
 */
#include "ui/combine_grid/page_grid.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/combine_grid/expanded_pages.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/motion/motion.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/layout_keys.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/outlined_frames.hpp"

namespace ts::ui {

namespace {

// A drag within this many points of the grid's top or bottom scrolls it by kEdgeScrollStep per
// frame.
constexpr float kEdgeBand = 40.0f;
constexpr float kEdgeScrollStep = 12.0f;

// Zero inside the rectangle, since on each axis the differences are then at most 0. For a
// rectangle from 0 to 10 and the point (13, 14) it is 9 + 16 = 25. Callers only compare results,
// so no root is taken.
float squared_distance(const ImRect& rect, ImVec2 point) {
    const float dx = std::max({rect.Min.x - point.x, 0.0f, point.x - rect.Max.x});
    const float dy = std::max({rect.Min.y - point.y, 0.0f, point.y - rect.Max.y});
    return dx * dx + dy * dy;
}

ImRect slot_rect(const Slot& slot) {
    return ImRect(slot.rect.min_x, slot.rect.min_y, slot.rect.max_x, slot.rect.max_y);
}

void drop_line(ImDrawList* list, const ImRect& cell, float x, const ThemePalette& palette) {
    list->AddLine(ImVec2(x, cell.Min.y + 10.0f), ImVec2(x, cell.Max.y - 30.0f),
                  to_imgui(palette.accent), 3.0f);
}

// Alpha is scaled along with the colour channels; a channel of 200 becomes 90.
Color32 band_colour(Color32 fill) {
    const auto scaled = [](std::uint8_t channel) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(channel * 0.45f), 0L, 255L));
    };
    return {scaled(fill.r), scaled(fill.g), scaled(fill.b), scaled(fill.a)};
}

// The count label and drop line of a drag, and the move it makes when the
// pointer is released over the grid.
void show_drag(const GridInputs& inputs, GridOutputs& out) {
    if (!inputs.drag || !inputs.pointer) return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const CardDragPayload& drag = *inputs.drag;
    const ImVec2 pointer = *inputs.pointer;
    const std::vector<GridItem>& items = inputs.items->items;
    // Works on the slots of this frame, so the cells must be drawn first. The result is an item
    // index, or the item count for the end of the list. The page branch below indexes out.slots
    // and relies on a result meaning that there is at least one slot.
    const std::optional<std::uint64_t> drop =
        nearest_slot(out.slots, ViewPoint{pointer.x, pointer.y});
    std::string label;
    std::optional<std::uint64_t> file_target;
    if (drag.kind == CardKind::Page) {
        if (drop) {
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < out.slots.size(); ++i)
                if (squared_distance(slot_rect(out.slots[i]), pointer) <
                    squared_distance(slot_rect(out.slots[nearest]), pointer))
                    nearest = i;
            const ImRect cell = slot_rect(out.slots[nearest]);
            // The half of the cell the pointer is in decides which edge gets the line.
            drop_line(list, cell,
                      pointer.x < cell.GetCenter().x ? cell.Min.x + 2.0f : cell.Max.x - 2.0f,
                      inputs.palette);
        }
        // Dragging a selected page counts the whole page selection, dragging an unselected one
        // counts just that page. This affects the label only; the move names the dragged page.
        const bool in_selection = inputs.selected_pages->contains({drag.entry_id, drag.slot});
        const std::size_t n = in_selection ? inputs.selected_pages->size() : 1;
        label = n == 1 ? std::string(tr("1 page"))
                       : fill_placeholders(tr("{n} pages"), {{"n", std::to_string(n)}});
    } else {
        const std::uint64_t entries = inputs.entries->size();
        if (drop) {
            const std::uint64_t target = file_drop_position(items, *drop, entries);
            file_target = target;
            // The gap's two edges: after the file before it, before the file at it.
            std::vector<std::pair<std::uint64_t, float>> candidates;
            // Only laid-out cells have a slot. An edge that is scrolled out of reach gives null
            // and is skipped, so there may be no line although the drop itself still works.
            const auto slot_of_item = [&](std::uint64_t item) -> const Slot* {
                for (const Slot& slot : out.slots)
                    if (slot.item == item) return &slot;
                return nullptr;
            };
            if (target == entries) {
                if (!items.empty()) candidates.push_back({items.size() - 1, 1.0f});
            } else {
                const std::uint64_t first = inputs.items->first_items[target];
                // The item before a file's first one is the last card of the previous file. If
                // file 1 shows ten page cards as items 1 to 10, target 2 has the edges right of
                // item 10 and left of item 11.
                if (target > 0 && first > 0) candidates.push_back({first - 1, 1.0f});
                candidates.push_back({first, -1.0f});
            }
            const Slot* best = nullptr;
            float best_x = 0.0f;
            float best_distance = 0.0f;
            for (const auto& [item, side] : candidates) {
                const Slot* slot = slot_of_item(item);
                if (!slot) continue;
                const ImRect cell = slot_rect(*slot);
                const float x = side > 0 ? cell.Max.x - 2.0f : cell.Min.x + 2.0f;
                const float dx = x - pointer.x;
                const float dy = cell.GetCenter().y - pointer.y;
                // The two edges can lie in different rows when the gap falls at a row's end, so
                // the one nearer the pointer gets the line.
                if (!best || dx * dx + dy * dy < best_distance) {
                    best = slot;
                    best_x = x;
                    best_distance = dx * dx + dy * dy;
                }
            }
            if (best) drop_line(list, slot_rect(*best), best_x, inputs.palette);
        }
        std::size_t n = 1;
        const auto dragged = std::ranges::find(*inputs.entries, drag.entry_id, &CombineEntry::id);
        if (dragged != inputs.entries->end()) {
            const auto at = static_cast<std::size_t>(dragged - inputs.entries->begin());
            // As with pages, a selected file stands for all selected files in the label, an
            // unselected one for itself.
            if (at < inputs.selected->size() && (*inputs.selected)[at])
                n = static_cast<std::size_t>(std::ranges::count(*inputs.selected, true));
        }
        label = n == 1 ? std::string(tr("1 file"))
                       : fill_placeholders(tr("{n} files"), {{"n", std::to_string(n)}});
    }
    // The foreground list draws over all windows, so the grid's child window doesn't clip the
    // label at its edge.
    ImGui::GetForegroundDrawList()->AddText(
        font_for(ImGui::GetCurrentContext(), {12.0f, FontFamily::Medium}).font, 12.0f,
        ImVec2(pointer.x + 14.0f, pointer.y + 14.0f), to_imgui(inputs.palette.accent_strong),
        label.c_str());
    // The label and line follow the pointer outside the visible area too, but only a release
    // inside it makes a move.
    if (!inputs.released || !drop || !inputs.visible.Contains(pointer)) return;
    if (drag.kind == CardKind::Page) {
        // Pages move to a place in the combined result, not to an item index. After a file card of
        // 3 pages, the fourth page card of an expanded file is item 4 and gives target 3 + 3 = 6.
        // Files move to a place in the list instead.
        const std::uint64_t target =
            *drop >= items.size() ? inputs.items->total_pages : inputs.items->page_positions[*drop];
        out.action = CombineAction{
            combine_action::MovePages{drag.list_revision, target, drag.entry_id, drag.slot}};
    } else if (file_target) {
        // The revision sent is the one in the payload, not the current inputs.list_revision.
        out.action = CombineAction{
            combine_action::MoveFiles{drag.entry_id, drag.list_revision, *file_target}};
    }
}

void request_grid_repaint(CombineFrame& frame) {
    if (const auto shell = frame.scope.shell.lock()) shell->request_repaint();
}

}  // namespace

// Must run inside the grid's child window, because it reads and sets that window's cursor and
// scroll position. The drag comes last, as it needs the slots and may replace a card's action.
GridOutputs draw_page_grid(float viewport_top, float viewport_bottom, const GridInputs& inputs) {
    GridOutputs out;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (inputs.drag && inputs.pointer && inputs.visible.Contains(*inputs.pointer)) {
        if (inputs.pointer->y < inputs.visible.Min.y + kEdgeBand) {
            // ImGui applies a scroll position set here when the window next begins, so this frame
            // is still laid out at the old one.
            ImGui::SetScrollY(std::max(ImGui::GetScrollY() - kEdgeScrollStep, 0.0f));
        } else if (inputs.pointer->y > inputs.visible.Max.y - kEdgeBand) {
            ImGui::SetScrollY(
                std::min(ImGui::GetScrollY() + kEdgeScrollStep, ImGui::GetScrollMaxY()));
        }
    }
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + kGridTopSpace);
    const float width = ImGui::GetContentRegionAvail().x;
    out.available_width = width;
    const GridColumns columns = grid_columns_for(width, inputs.sizes.cell_width);
    out.columns = columns.columns;
    const std::vector<GridItem>& items = inputs.items->items;
    const std::uint64_t rows = (items.size() + columns.columns - 1) / columns.columns;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Reserves the height of all rows, so the scroll bar covers the whole list though only the
    // rows near the view are drawn. 40 items in 4 columns of 262-point rows take 2620 points.
    ImGui::Dummy(ImVec2(width, static_cast<float>(rows) * inputs.sizes.cell_height));
    // Works from the index alone, so it also gives the place of cells that aren't laid out, which
    // the reveal below depends on.
    const auto cell_of = [&](std::uint64_t index) {
        const float x = origin.x + columns.left_offset +
                        static_cast<float>(index % columns.columns) * inputs.sizes.cell_width;
        const float y =
            origin.y + static_cast<float>(index / columns.columns) * inputs.sizes.cell_height;
        return ImRect(x, y, x + inputs.sizes.cell_width, y + inputs.sizes.cell_height);
    };

    if (inputs.reveal) {
        const auto it = std::ranges::find(*inputs.entries, *inputs.reveal, &CombineEntry::id);
        if (it != inputs.entries->end()) {
            const auto position = static_cast<std::size_t>(it - inputs.entries->begin());
            // An expanded file is revealed at its first page card.
            const std::uint64_t item = position < inputs.items->first_items.size()
                                           ? inputs.items->first_items[position]
                                           : 0;
            if (item < items.size()) ImGui::ScrollToRect(window, cell_of(item));
        }
    }

    const auto [first_row, end_row] =
        laid_out_rows(viewport_top, viewport_bottom, inputs.sizes.cell_height, rows);
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (std::uint64_t row = first_row; row < end_row; ++row) {
        const std::uint64_t begin = row * columns.columns;
        const std::uint64_t end = std::min<std::uint64_t>(begin + columns.columns, items.size());
        // Bands behind the runs of an expanded file's pages.
        for (std::uint64_t i = begin; i < end;) {
            // A run stops at the row's end and at the next file, so a file spanning three rows
            // gets three bands, and two expanded files side by side get one each. The bands are
            // drawn before the row's cards to lie behind them.
            std::uint64_t j = i + 1;
            while (j < end && items[j].position == items[i].position &&
                   items[j].kind == CardKind::Page)
                ++j;
            if (items[i].kind == CardKind::Page) {
                const ImRect a = cell_of(i);
                const ImRect b = cell_of(j - 1);
                fill_rect(list, ImVec2(a.Min.x + 2.0f, a.Min.y + 4.0f),
                          ImVec2(b.Max.x - 2.0f, b.Max.y - 4.0f),
                          to_imgui(band_colour(inputs.palette.accent_bg)), 10.0f);
            }
            i = j;
        }
        for (std::uint64_t i = begin; i < end; ++i) {
            const GridItem& item = items[i];
            if (item.position >= inputs.entries->size()) break;
            CombineEntry& entry = (*inputs.entries)[item.position];
            const ImRect cell = cell_of(i);
            // Recorded for the spare rows above and below the view as well, so users of the slots
            // must check visibility themselves where it matters.
            out.slots.push_back({i, ViewRect{cell.Min.x, cell.Min.y, cell.Max.x, cell.Max.y}});
            CardInfo info;
            info.kind = item.kind;
            info.slot = item.slot;
            info.page = item.page;
            info.taken = entry.page_count;
            // The page count is only the fallback; a selection gives its own count, or its error
            // for the card to show.
            if (item.position < inputs.taken->size()) {
                const PageSelection& taken = (*inputs.taken)[item.position];
                info.taken = taken ? TakenPages{taken->count} : TakenPages{taken.error()};
            }
            info.position = item.position;
            info.rect = cell;
            info.list_revision = inputs.list_revision;
            info.prompt_open = inputs.prompt_open;
            info.thumb_box = ImVec2(inputs.sizes.thumb_width, inputs.sizes.thumb_height);
            info.pixels_per_point = inputs.pixels_per_point;
            const bool file_selected =
                item.position < inputs.selected->size() && (*inputs.selected)[item.position];
            info.selected = item.kind == CardKind::File
                                ? file_selected
                                : inputs.selected_pages->contains({entry.id, item.slot});
            info.duplicate =
                item.position < inputs.duplicates->size() && (*inputs.duplicates)[item.position];
            const bool in_view = cell.Overlaps(inputs.visible);
            // The item index keeps widget ids apart even when a file takes the same page twice, as
            // with the range "3, 3".
            ImGui::PushID(static_cast<int>(i));
            CardResult card = combine_card(info, inputs.palette, entry, *inputs.store, in_view);
            ImGui::PopID();
            // One action survives per frame: a later card's replaces an earlier one's, and a drop
            // in show_drag replaces both.
            if (card.action) out.action = std::move(card.action);
            if (card.has_focus)
                out.focused =
                    FocusedCard{card.id, entry.id, item.kind == CardKind::Page ? item.slot : 0};
        }
    }
    show_drag(inputs, out);
    return out;
}

void page_size_control(CombineFrame& frame, CombineGridState& grid) {
    const float zoom = grid_sizes(frame.scope.combine_zoom ? *frame.scope.combine_zoom : 1.0f).zoom;
    std::optional<float>& pending = frame.scope.combine.pending_zoom;
    const ThemePalette& palette = frame.palette;
    // Laid out from the area's right-hand edge leftwards, so that the group
    // ends flush with it: Larger, the percentage, the slider, Smaller.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    float left = origin.x + ImGui::GetContentRegionAvail().x;
    // Moves the left edge by the width first and by the spacing after placing. With the right edge
    // at 500 and a spacing of 8, a 30-point button starts at 470 and the next item ends at 462.
    // `drop` lowers the smaller widgets within the row.
    const auto place = [&](float width, float drop) {
        left -= width;
        ImGui::SetCursorScreenPos(ImVec2(left, origin.y + drop));
        left -= ImGui::GetStyle().ItemSpacing.x;
    };

    place(30.0f, 0.0f);
    ImGui::BeginDisabled(zoom >= kLargestPageSize);
    if (icon_button("zoom-in", 30.0f, false, tr("Larger pages")).clicked && zoom < kLargestPageSize)
        pending = larger_page_size(zoom);
    ImGui::EndDisabled();

    const std::string percent = std::to_string(std::lround(zoom * 100.0f)) + "%";
    // Text plus padding on both sides is the width ImGui gives the button, so the slider placed
    // next neither overlaps it nor leaves a gap.
    place(ImGui::CalcTextSize(percent.c_str()).x + 2.0f * ImGui::GetStyle().FramePadding.x, 3.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
    if (ImGui::Button((percent + "##combine-page-size-reset").c_str())) pending = 1.0f;
    ImGui::PopStyleColor(2);
    record_last_item(WidgetRole::Button, tr("Reset page size"));
    if (ImGui::IsItemHovered()) hover_tooltip(tr("Reset page size"));

    place(96.0f, 5.0f);
    // The slider edits a copy; the stored zoom changes only when show_combine_grid takes the
    // request.
    float value = zoom;
    ImGui::SetNextItemWidth(96.0f);
    {
        // The toolbar is of the field colour.
        const OutlinedFrames outline;
        if (ImGui::SliderFloat("##combine-page-size", &value, kSmallestPageSize, kLargestPageSize,
                               ""))
            pending = value;
    }
    // Must follow the slider before another widget is submitted, since ImGui returns the id of the
    // last item. zoom_slider_has_keyboard depends on it.
    grid.zoom_slider_id = ImGui::GetItemID();
    WidgetFacts percent_value;
    percent_value.value = std::to_string(std::lround(value * 100.0f));
    record_last_item(WidgetRole::Slider, tr("Page size"), std::move(percent_value));
    if (ImGui::IsItemHovered()) hover_tooltip(tr("Page size"));

    place(30.0f, 0.0f);
    ImGui::BeginDisabled(zoom <= kSmallestPageSize);
    if (icon_button("zoom-out", 30.0f, false, tr("Smaller pages")).clicked &&
        zoom > kSmallestPageSize)
        pending = smaller_page_size(zoom);
    ImGui::EndDisabled();
}

void page_size_keys(CombineFrame& frame) {
    const std::shared_ptr<ShellContext> shell = frame.scope.shell.lock();
    if (!shell || !frame.scope.combine_zoom) return;
    bool larger = false;
    bool smaller = false;
    bool reset = false;
    shell->keys().consume_all([&](const KeyEvent& event) {
        // Shift is allowed, because many layouts need it to type a plus; Ctrl with Alt or Super is
        // left to others.
        if ((event.mods & GLFW_MOD_CONTROL) == 0 ||
            (event.mods & (GLFW_MOD_ALT | GLFW_MOD_SUPER)) != 0)
            return false;
        switch (view_key(event.key, layout_key_character)) {
            case ViewKey::Plus:
            case ViewKey::Equals:
                larger = true;
                return true;
            case ViewKey::Minus:
                smaller = true;
                return true;
            case ViewKey::Digit0:
                reset = true;
                return true;
            default:
                return false;
        }
    });
    const float zoom = grid_sizes(*frame.scope.combine_zoom).zoom;
    std::optional<float>& pending = frame.scope.combine.pending_zoom;
    // Reset wins over the steps, and larger and smaller in the same frame cancel out. Several
    // presses of one key within a frame make a single step.
    if (reset) {
        pending = 1.0f;
    } else if (larger && !smaller) {
        pending = larger_page_size(zoom);
    } else if (smaller && !larger) {
        pending = smaller_page_size(zoom);
    }
}

void show_combine_grid(CombineFrame& frame, CombineGridState& grid) {
    CombineState& combine = frame.scope.combine;
    const float stored_zoom = frame.scope.combine_zoom ? *frame.scope.combine_zoom : 1.0f;
    const GridSizes sizes = grid_sizes(stored_zoom);
    std::optional<CardDragPayload> drag;
    bool released = false;
    if (const ImGuiPayload* payload = ImGui::GetDragDropPayload();
        payload && payload->IsDataType(kCardPayload) &&
        payload->DataSize == sizeof(CardDragPayload) &&
        // The toolkit keeps a payload one frame past its drop.
        (ImGui::IsMouseDown(ImGuiMouseButton_Left) ||
         ImGui::IsMouseReleased(ImGuiMouseButton_Left))) {
        // Type and size are checked before this cast. The payload is copied, because ImGui owns
        // its bytes.
        drag = *static_cast<const CardDragPayload*>(payload->Data);
        released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    }
    // Drops the lists of files that are no longer expanded, so the cache doesn't grow with every
    // file ever opened.
    for (auto it = grid.expanded_pages_cache.begin(); it != grid.expanded_pages_cache.end();)
        it = combine.expanded_files.contains(it->first) ? std::next(it)
                                                        : grid.expanded_pages_cache.erase(it);
    const GridItems items = build_grid_items(combine.combine_files, combine.expanded_files,
                                             grid.expanded_pages_cache, frame.page_selections);
    combine.grid_cell_entries.clear();
    for (const GridItem& item : items.items) combine.grid_cell_entries.push_back(item.position);
    const auto selected_pages = combine.selected_pages;
    // Taken once and cleared; otherwise the grid would jump back to the file on each frame and
    // couldn't be scrolled away.
    const std::optional<std::uint64_t> reveal = std::exchange(combine.reveal_entry, std::nullopt);

    // Measured before the child window begins, so this is the screen area the child will fill and
    // doesn't move with its scrolling.
    const ImRect visible(ImGui::GetCursorScreenPos(),
                         ImVec2(ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x,
                                ImGui::GetCursorScreenPos().y + ImGui::GetContentRegionAvail().y));
    std::optional<ImVec2> pointer;
    if (ImGui::IsMousePosValid()) pointer = ImGui::GetIO().MousePos;
    // The grid is a child of the current window, so hovering it counts only with the child flag.
    // The other flag keeps the result true while a widget is held down.
    const bool pointer_over =
        pointer && visible.Contains(*pointer) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows |
                               ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);

    // Holds pointers to locals such as items and selected_pages, so it must not be kept beyond
    // this call.
    GridInputs inputs;
    inputs.drag = drag;
    inputs.released = released;
    inputs.pointer = pointer;
    inputs.visible = visible;
    inputs.sizes = sizes;
    inputs.items = &items;
    inputs.reveal = reveal;
    inputs.entries = &combine.combine_files;
    inputs.taken = &frame.page_selections;
    inputs.selected = &frame.selected_flags;
    inputs.duplicates = &frame.duplicate_flags;
    inputs.selected_pages = &selected_pages;
    inputs.list_revision = combine.list_revision;
    inputs.prompt_open = combine.unlock_prompt || combine.unreadable_prompt_open;
    inputs.pixels_per_point = display_pixels_per_point();
    inputs.palette = frame.palette;
    inputs.store = &grid.thumbnail_store;

    ImGui::BeginChild("combine-grid", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_None);
    const float scroll = ImGui::GetScrollY();
    const float viewport_height = ImGui::GetWindowHeight();
    GridOutputs out = draw_page_grid(scroll, scroll + viewport_height, inputs);
    // Kept for the scroll change at the end, when the child window is no longer the current one.
    ImGuiWindow* grid_window = ImGui::GetCurrentWindow();
    ImGui::EndChild();
    // Asks for further frames while a drag rests in an edge band, so scrolling goes on when the
    // pointer stands still.
    if (drag && pointer && visible.Contains(*pointer)) {
        if (pointer->y < visible.Min.y + kEdgeBand || pointer->y > visible.Max.y - kEdgeBand)
            request_grid_repaint(frame);
    }
    combine.grid_columns = out.columns;
    if (out.action) frame.action = std::move(out.action);
    // Set anew each frame, so focus that has left the cards doesn't linger in the list's state.
    combine.focused_card.reset();
    combine.list_focus_id = out.focused ? out.focused->id : 0;
    if (out.focused) combine.focused_card = std::pair{out.focused->entry_id, out.focused->slot};

    // Page-size change: the wheel over the grid, or the control and keys.
    std::optional<float> requested;
    const float wheel = wheel_zoom_motion(ImGui::GetCurrentContext());
    // A factor of 1 means no wheel zoom; 1.1 at a stored zoom of 1.0 requests 1.1. The wheel wins
    // and clears a pending request, which would otherwise take effect a frame later.
    if (pointer_over && std::fabs(wheel - 1.0f) > 0.001f) {
        requested = wheel * stored_zoom;
        combine.pending_zoom.reset();
    } else {
        requested = std::exchange(combine.pending_zoom, std::nullopt);
    }
    // A request made during a drag is dropped, not postponed, as it has already been taken. Values
    // that aren't finite must stop here because std::clamp lets a NaN through.
    if (!requested || drag || !std::isfinite(*requested) || !frame.scope.combine_zoom) return;
    const float new_zoom = std::clamp(*requested, kSmallestPageSize, kLargestPageSize);
    // At a size limit, further requests end here and leave the scroll position alone.
    if (new_zoom == *frame.scope.combine_zoom) return;
    *frame.scope.combine_zoom = new_zoom;
    const double now = ImGui::GetTime();
    std::optional<std::pair<std::uint64_t, float>> anchor;  // item, offset
    // Changes less than half a second apart keep the same card and offset. Choosing anew for each
    // wheel step would drift, since cards move to other rows under the pointer. Each change renews
    // the time.
    if (grid.zoom_anchor && now - grid.zoom_anchor->time < 0.5) {
        const auto it =
            std::ranges::find(combine.combine_files, grid.zoom_anchor->entry_id, &CombineEntry::id);
        if (it != combine.combine_files.end() && !items.items.empty()) {
            const auto position = static_cast<std::size_t>(it - combine.combine_files.begin());
            // The anchor stores entry id and slot because item indexes shift with the list. First
            // item 11 and slot 1 give item 12; the limit keeps the index valid if the grid has
            // become shorter.
            anchor = {std::min<std::uint64_t>(items.first_items[position] + grid.zoom_anchor->slot,
                                              items.items.size() - 1),
                      grid.zoom_anchor->offset};
        }
    }
    if (!anchor && pointer_over) {
        for (const Slot& slot : out.slots) {
            const ImRect cell = slot_rect(slot);
            if (pointer->x >= cell.Min.x && pointer->x <= cell.Max.x && pointer->y >= cell.Min.y &&
                pointer->y <= cell.Max.y) {
                // The offset is negative when the card's top is scrolled above the visible area.
                anchor = {slot.item, cell.Min.y - visible.Min.y};
                break;
            }
        }
    }
    if (!anchor) {
        for (const Slot& slot : out.slots) {
            // Slots are in item order, so this finds the first card still showing below the top
            // edge and passes over the spare row above it.
            if (slot.rect.max_y > visible.Min.y) {
                anchor = {slot.item, slot.rect.min_y - visible.Min.y};
                break;
            }
        }
    }
    // Without slots, as in an empty list, the new zoom stands but there is nothing to keep in
    // place.
    if (!anchor) {
        grid.zoom_anchor.reset();
        return;
    }
    const GridItem& item = items.items[anchor->first];
    grid.zoom_anchor = ZoomAnchor{combine.combine_files[item.position].id,
                                  item.kind == CardKind::Page ? item.slot : 0, anchor->second, now};
    // Item 9 at offset 40, 800 points wide, going to zoom 2: cells of 316 × 434 make 2 columns, so
    // the item is in row 4 and the position is 4 × 434 + 12 - 40 = 1708, if the content is long
    // enough.
    const float y = anchored_scroll(anchor->first, anchor->second, new_zoom, out.available_width,
                                    items.items.size(), visible.GetHeight());
    // This frame's cards were drawn at the old size. The scroll position and the new zoom both
    // show in the next frame, which the repaint makes sure of.
    ImGui::SetScrollY(grid_window, y);
    request_grid_repaint(frame);
}

}  // namespace ts::ui
