/*
 * Draws a tab's pages as a scrolling grid of cards and turns pointer and key input into
 * selections, page moves and drop positions on the tab. A frame takes the pending zoom, computes
 * the layout from it, applies scrolling and keys, draws the cards whose rows meet the view, and
 * handles a running drag last. Drawing and hit testing share that one layout, so they agree on
 * where a card is. State that outlives the frame sits on the tab, except for the dragged pages,
 * which are kept under the ImGui context and the document's id.
 */
#include "ui/organize/organize_page_grid.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvas/page_previews.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/organize/page_card.hpp"
#include "ui/organize/page_grid_layout.hpp"
#include "ui/panels/pages_tab.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

constexpr FontId kGridLabelFont{12.0f, FontFamily::Medium};
constexpr float kGridCardRadius = 8.0f;
constexpr float kGridScrollEdge = 40.0f;
constexpr float kGridScrollStep = 12.0f;

// The pages a drag in the grid carries, kept apart from the Pages tab's so
// that a drop lands only where the grid shows it.
struct GridDragMemory {
    // Empty means that no drag is under way; there is no separate flag.
    std::vector<std::uint64_t> pages;
};

// Page indices count from zero, so page 0 without a label of its own reads "1".
std::string grid_label(std::span<const PageInfo> pages, std::size_t page) {
    return pages[page].label.empty() ? std::to_string(page + 1) : pages[page].label;
}

void paint_grid_card(const ThemePalette& palette, const PageGridLayout& layout, const ImRect& card,
                     const PageInfo& info, const PageCaches& caches, std::uint64_t page,
                     std::string_view label, const ButtonAnim& anim, bool current, bool selected) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, palette, anim.hover, anim.down, card,
                       static_cast<std::uint8_t>(kGridCardRadius), selected);
    // The inset is half the stroke of 1.5, which keeps the outline within the card.
    if (selected)
        list->AddRect(ImVec2(card.Min.x + 0.75f, card.Min.y + 0.75f),
                      ImVec2(card.Max.x - 0.75f, card.Max.y - 0.75f), styled(palette.accent),
                      kGridCardRadius, 0, 1.5f);
    const ImRect picture = card_picture_rect(layout, card, info.width, info.height);
    // The white sheet stands in for the page until its thumbnail has a texture, which then covers
    // it.
    list->AddRectFilled(picture.Min, picture.Max, IM_COL32_WHITE);
    if (const auto it = caches.thumbnails.find(page);
        it != caches.thumbnails.end() && it->second.texture)
        list->AddImage(it->second.texture, picture.Min, picture.Max);
    // The ring's rectangle is grown by half the stroke, 1 for the current page and 0.5 otherwise,
    // so that less of the picture is covered.
    const float ring = current ? 2.0f : 1.0f;
    list->AddRect(ImVec2(picture.Min.x - ring / 2, picture.Min.y - ring / 2),
                  ImVec2(picture.Max.x + ring / 2, picture.Max.y + ring / 2),
                  styled(current ? palette.accent : palette.border), 0.0f, 0, ring);
    const ImVec2 size = text_size(kGridLabelFont, label);
    const ImVec2 centre = card_label_centre(layout, card);
    const ImVec2 at(std::round(centre.x - size.x / 2), std::round(centre.y - size.y / 2));
    draw_text(list, kGridLabelFont, at,
              styled(current || selected ? palette.accent_strong : palette.text_secondary), label);
    // Text put straight into a draw list does not reach ImGui's log, so the label is handed over
    // here.
    ImGui::LogRenderedText(&at, label.data(), label.data() + label.size());
}

void grid_card_click(DocumentTab& tab, std::uint64_t page) {
    const ImGuiIO& io = ImGui::GetIO();
    Modifiers modifiers;
    modifiers.shift = io.KeyShift;
    modifiers.ctrl = io.KeyCtrl;
    modifiers.command = io.KeyCtrl;
    click_select_pages(tab, page, modifiers, true);
    // A click with Shift or Ctrl changes the selection but keeps the current page.
    if (!io.KeyShift && !io.KeyCtrl) tab.view.current_page = page;
}

// Acts as a Ctrl click whatever keys are held, so a check toggles its own page and leaves the rest
// of the selection.
void grid_check_click(DocumentTab& tab, std::uint64_t page) {
    Modifiers toggle;
    toggle.ctrl = true;
    toggle.command = true;
    click_select_pages(tab, page, toggle, false);
}

// Brings the target card's row into view when it is not wholly in view.
void scroll_to_grid_target(DocumentTab& tab, const PageGridLayout& layout, float view_height) {
    // The target is taken before it is checked, so one that is out of range is dropped too and
    // cannot pull the view back on later frames.
    const std::optional<std::uint64_t> target = std::exchange(tab.page_grid_target, std::nullopt);
    if (!target || *target >= layout.count) return;
    // The division drops the remainder: with 3 columns, page 7 is in row 2, two row pitches below
    // the first row.
    const float top =
        layout.top + static_cast<float>(*target / layout.columns) * layout.row_pitch();
    const float scroll = ImGui::GetScrollY();
    // Leaving out layout.top keeps the margin above the row in view and sends the first row to
    // scroll 0. ImGui applies the new scroll on the next frame.
    if (top < scroll || top + layout.card_height > scroll + view_height)
        ImGui::SetScrollY(std::max(0.0f, top - layout.top));
}

void grid_keys(const PageGridInputs& in, bool pointer_in) {
    if (!pointer_in || ImGui::GetIO().WantTextInput || ImGui::GetIO().KeyCtrl) return;
    const bool escape = named_key_pressed(ImGuiKey_Escape, true);
    const bool del = named_key_pressed(ImGuiKey_Delete, true);
    const bool back = named_key_pressed(ImGuiKey_Backspace, true);
    // Keys are consumed only when the call reports that it used them; otherwise they stay for
    // other handlers.
    if (!pages_tab_key(in.tab, escape, del || back, in.can_edit, in.tab.pages.size())) return;
    if (escape) consume_key_press(ImGuiKey_Escape);
    if (del) consume_key_press(ImGuiKey_Delete);
    if (back) consume_key_press(ImGuiKey_Backspace);
}

// The bar at the gap a drop would take: left of the card it goes before,
// or right of the last card of the row the pointer is on.
void grid_insertion_bar(const PageGridLayout& layout, ImVec2 origin, std::uint64_t index,
                        float pointer_y, Color32 colour) {
    // Without cards there is none to place the bar by, and index - 1 would wrap around.
    if (layout.count == 0) return;
    const std::size_t columns = layout.columns;
    bool before = index < layout.count;
    // A gap at a row's start is also the end of the row above. With 3 columns, index 3 draws the
    // bar right of card 2 while the pointer is above the middle of the space between the rows, and
    // left of card 3 below it.
    if (before && index % columns == 0 && index > 0)
        before = pointer_y >= card_rect(layout, origin, index).Min.y - layout.gap / 2;
    const ImRect card = card_rect(layout, origin, before ? index : index - 1);
    const float x = before ? card.Min.x - layout.gap / 2 : card.Max.x + layout.gap / 2;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, card.Min.y), ImVec2(x, card.Max.y),
                                        styled(colour), 3.0f);
}

void grid_drag(const PageGridInputs& in, GridDragMemory& drag, const PageGridLayout& layout,
               ImVec2 origin, const ImRect& visible, bool drag_stopped) {
    if (drag.pages.empty()) return;
    // The button is up but no release was seen in this frame, as when it was let go while the grid
    // was not drawn. The pages are forgotten without a move.
    if (!drag_stopped && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        drag.pages.clear();
        return;
    }
    const bool pointer_known = ImGui::IsMousePosValid();
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    std::uint64_t index = 0;
    if (pointer_known) {
        index = grid_drop_index(layout, ImVec2(pointer.x - origin.x, pointer.y - origin.y));
        const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
        grid_insertion_bar(layout, origin, index, pointer.y, palette.accent);
        // Scrolls 12 units a frame while the pointer is within 40 of an edge or past it, so the
        // speed follows the frame rate.
        if (pointer.y < visible.Min.y + kGridScrollEdge)
            ImGui::SetScrollY(ImGui::GetScrollY() - kGridScrollStep);
        else if (pointer.y > visible.Max.y - kGridScrollEdge)
            ImGui::SetScrollY(ImGui::GetScrollY() + kGridScrollStep);
        // The drawing asks for the next frame: the edge scrolls on without
        // the pointer moving.
        in.tab.frame.area.repaint_wanted = true;
    }
    if (!drag_stopped) return;
    // Emptying the memory first ends the drag even when the drop below has no place to go.
    const std::vector<std::uint64_t> dragged = std::exchange(drag.pages, {});
    // Without a pointer position the drop has no place.
    if (pointer_known && layout.count > 0) drop_dragged_pages(in.tab, dragged, index);
}

}  // namespace

void show_page_grid(const PageGridInputs& in) {
    DocumentTab& tab = in.tab;
    // Taken before the layout is computed, so this frame already uses the new zoom.
    if (const auto zoom = std::exchange(tab.grid_zoom_pending, std::nullopt))
        tab.grid_zoom = clamp_grid_zoom(*zoom);
    ImGuiContext* context = ImGui::GetCurrentContext();
    const std::size_t count = tab.pages.size();
    // The scrollbar's width is set aside whether or not it shows, so its appearance cannot change
    // the number of columns.
    const float width = ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ScrollbarSize;
    const PageGridLayout layout = page_grid_layout(count, tab.grid_zoom, width);
    // Cards out of view are not submitted, so ImGui is told the full height for its scroll range.
    ImGui::SetNextWindowContentSize(ImVec2(0.0f, layout.height()));
    // ImGui requires EndChild even when BeginChild returns false.
    if (!ImGui::BeginChild("page-grid", ImVec2(0.0f, 0.0f), false)) {
        ImGui::EndChild();
        return;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect visible = window->InnerClipRect;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // The flag keeps the grid hovered while a pressed card is the active item, as it is during a
    // drag.
    const bool pointer_in = ImGui::IsMousePosValid() && visible.Contains(pointer) &&
                            ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    scroll_to_grid_target(tab, layout, visible.GetHeight());
    grid_keys(in, pointer_in);

    GridDragMemory& drag = memory_get_or_insert<GridDragMemory>(
        context, memory_id(std::to_string(tab.document_id), memory_id("page_grid_drag")));
    // Read before the cards are handled, so that the release ending a drag is not also taken as a
    // click on the card under it.
    const bool drag_stopped = !drag.pages.empty() && ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    // Files dropped while organizing go in at the gap under the pointer.
    if (pointer_in && drag.pages.empty())
        tab.drop_positions[0] =
            grid_drop_index(layout, ImVec2(pointer.x - origin.x, pointer.y - origin.y));
    const ThemePalette palette = theme_palette(context);
    // Screen positions become grid positions by subtracting the origin, which moves with the
    // scroll. The end is exclusive.
    const auto [begin, end] = cards_in(layout, visible.Min.y - origin.y, visible.Max.y - origin.y);
    for (std::size_t page = begin; page < end; ++page) {
        mark_page_wanted(tab.caches, count, page, true);
        const ImRect card = card_rect(layout, origin, page);
        const std::string label = grid_label(tab.pages, page);
        // Keeps the "card" and "card-menu" ids of different pages apart.
        ImGui::PushID(static_cast<int>(page));
        const Response response = interact_rect(ImGui::GetID("card"), card, true);
        // Read once before the clicks are handled, so the card and its check are drawn in the same
        // state; a change shows in the next frame.
        const bool selected = tab.selected_pages.contains(page);
        record_widget(
            response, WidgetRole::Button,
            [&] {
                return fill_placeholders(tr("Page {label}"), {{"label", label}});
            },
            selected_facts(selected));
        paint_grid_card(palette, layout, card, tab.pages[page], tab.caches, page, label,
                        chrome_button_anim(context, response), tab.view.current_page == page,
                        selected);
        if (put_check_button(card_check_rect(card), selected, label).clicked)
            grid_check_click(tab, page);
        ImGui::SetCursorScreenPos(card_buttons_origin(card));
        compact_row_scope(in.can_edit, page, label, count, tab.pending_edit);
        if (response.clicked && !drag_stopped) grid_card_click(tab, page);
        // The one place where a drag begins, so locked pages cannot reach the drop code.
        if (in.can_edit && response.drag_started) drag.pages = pages_to_drag(tab, page, count);
        if (response.secondary_clicked) ImGui::OpenPopup("card-menu");
        if (ImGui::BeginPopup("card-menu")) {
            page_grid_context_menu(tab, page, in.can_edit);
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
    ImGui::SetCursorScreenPos(origin);
    // The cards were placed at absolute positions; this item claims the grid's full height from
    // the origin.
    ImGui::Dummy(ImVec2(1.0f, layout.height()));
    // Runs after the cards so that the insertion bar is drawn over them.
    grid_drag(in, drag, layout, origin, visible, drag_stopped);
    ImGui::EndChild();
}

}  // namespace ts::ui
