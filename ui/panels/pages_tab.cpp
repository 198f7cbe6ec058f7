/*
 * Draws a document's pages as a scrolling column of thumbnails and turns clicks, keys, drags and
 * menu choices into changes of the tab's state. Each frame handles the keys first, then lays out
 * the cached column, draws the cells in or near the visible area, and finishes with page drags and
 * files held over the panel. Page edits are not carried out here: they are left in the tab as a
 * pending edit or a queued action. Selection and current page are already renumbered for the order
 * after a move or delete. A drag lives in the tab from the frame that starts it to the release.
 */
#include "ui/panels/pages_tab.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "ui/canvas/page_previews.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/pages_tab_record.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

constexpr FontId kLabelFont{12.0f, FontFamily::Medium};
// Twice `kPageInset`: the paper is inset on both sides, so it ends up exactly as wide as the
// thumbnail and keeps the page's proportions. Change the two together.
constexpr float kCellPadding = 16.0f;
constexpr float kPageInset = 8.0f;
constexpr float kCellRadius = 8.0f;
constexpr float kCellSpacing = 4.0f;
constexpr float kLabelGap = 2.0f;
// Cells this far outside the visible area are laid out and noted for a
// thumbnail (as not wanted yet); further ones are neither.
constexpr float kNearby = 200.0f;
// While pages are dragged, a pointer within this distance of the top or bottom edge, or beyond it,
// scrolls the column by `kScrollStep` per frame.
constexpr float kScrollEdge = 40.0f;
constexpr float kScrollStep = 10.0f;

// The cached column of one document, rebuilt when its pages, their count or
// the thumbnail width change.
struct ColumnCache {
    std::uint64_t edit_count = 0;
    std::size_t page_count = 0;
    // Compared as an address only and never read through, so it may outlive the page array it
    // pointed to.
    const PageInfo* first = nullptr;
    float width = 0;
    float gap = 0;
    RowColumn column;
};

const RowColumn& cached_column(ImGuiContext* context, DocumentId document, std::uint64_t edit_count,
                               std::span<const PageInfo> pages, float width, float gap) {
    // Each document has its own entry, so switching between documents doesn't rebuild their
    // columns.
    const ImGuiID id = memory_id(std::to_string(document), memory_id("pages_tab_column"));
    ColumnCache& cache = memory_get_or_insert<ColumnCache>(context, id);
    // All inputs of the layout take part, the gap included because it follows the measured height
    // of the label font. The check on `tops` makes sure there is a position for every page, as the
    // cells index it by page number.
    const bool same = cache.edit_count == edit_count && cache.page_count == pages.size() &&
                      cache.first == pages.data() && cache.width == width && cache.gap == gap &&
                      cache.column.tops.size() == pages.size();
    if (!same)
        cache = ColumnCache{edit_count, pages.size(), pages.data(),
                            width,      gap,          page_column(pages, width, gap)};
    return cache.column;
}

// Falls back to the number counted from one: page index 4 without a label reads "5". `page` must
// be a valid index.
std::string label_of(std::span<const PageInfo> pages, std::size_t page) {
    return pages[page].label.empty() ? std::to_string(page + 1) : pages[page].label;
}

std::string pages_count_text(std::size_t n) {
    if (n == 1) return std::string(tr("1 page"));
    return fill_placeholders(tr("{n} pages"), {{"n", std::to_string(n)}});
}

// Makes `page` the whole selection and moves the anchor along, so the anchor doesn't stay on a
// page that was just deselected.
void clear_selection_to(DocumentTab& tab, std::uint64_t page) {
    tab.selected_pages.clear();
    tab.selected_pages.insert(page);
    tab.selection_anchor = page;
}

// What a frame of the tab knows while it draws its cells.
struct CellFrame {
    PanelContext& context;
    const RowColumn& column;
    ImVec2 origin;  // the column's top-left corner on the screen
    float cell_left = 0;
    float cell_width = 0;
    ImRect visible;
    // True only in the frame in which the button is released during a drag. It makes that release
    // a drop and keeps it from also counting as a click on the cell below the pointer.
    bool drag_stopped = false;
    bool scroll_to_current = false;
};

// Column positions start at zero, and `origin` already moves with the scrolling, so adding it
// gives screen coordinates. The page label lies below this rectangle and is not part of it.
ImRect cell_rect(const CellFrame& f, std::size_t i) {
    const float top = f.origin.y + f.column.tops[i];
    return ImRect(ImVec2(f.cell_left, top),
                  ImVec2(f.cell_left + f.cell_width, top + f.column.heights[i]));
}

// Scrolls by the smallest amount that shows the rectangle: if its top is 20 pixels above the
// visible area and the scroll is 300, the new scroll is 280. A rectangle too tall to fit is
// aligned by its top when that is cut off. ImGui applies the new position on the next frame.
void scroll_into_view(const ImRect& rect, const ImRect& visible) {
    const float scroll = ImGui::GetScrollY();
    if (rect.Min.y < visible.Min.y)
        ImGui::SetScrollY(scroll - (visible.Min.y - rect.Min.y));
    else if (rect.Max.y > visible.Max.y)
        ImGui::SetScrollY(scroll + (rect.Max.y - visible.Max.y));
}

void paint_cell(const CellFrame& f, const ImRect& rect, std::size_t page, const ButtonAnim& anim,
                bool current, bool selected) {
    const ThemePalette& palette = f.context.palette;
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, palette, anim.hover, anim.down, rect,
                       static_cast<std::uint8_t>(kCellRadius), current || selected);
    // Inset by half the line width, so the 1.5 pixel outline stays inside the cell.
    if (selected)
        list->AddRect(ImVec2(rect.Min.x + 0.75f, rect.Min.y + 0.75f),
                      ImVec2(rect.Max.x - 0.75f, rect.Max.y - 0.75f), styled(palette.accent),
                      kCellRadius, 0, 1.5f);
    // The paper sinks by at most one pixel while the cell is pressed.
    const float press = std::clamp(anim.down, 0.0f, 1.0f);
    const ImRect paper(ImVec2(rect.Min.x + kPageInset, rect.Min.y + kPageInset + press),
                       ImVec2(rect.Max.x - kPageInset, rect.Max.y - kPageInset + press));
    // The white sheet comes first, so a page whose thumbnail has no texture yet shows as blank
    // paper.
    list->AddRectFilled(paper.Min, paper.Max, IM_COL32_WHITE);
    const auto& thumbnails = f.context.tab.caches.thumbnails;
    if (const auto it = thumbnails.find(page); it != thumbnails.end() && it->second.texture)
        list->AddImage(it->second.texture, paper.Min, paper.Max);
    // Both outlines lie outside the paper by half their width, so they don't cover the page image.
    if (current)
        list->AddRect(ImVec2(paper.Min.x - 1.0f, paper.Min.y - 1.0f),
                      ImVec2(paper.Max.x + 1.0f, paper.Max.y + 1.0f), styled(palette.accent), 0.0f,
                      0, 2.0f);
    else
        list->AddRect(ImVec2(paper.Min.x - 0.5f, paper.Min.y - 0.5f),
                      ImVec2(paper.Max.x + 0.5f, paper.Max.y + 0.5f), styled(palette.border), 0.0f,
                      0, 1.0f);
    const std::string label = label_of(f.context.tab.pages, page);
    const ImVec2 size = text_size(kLabelFont, label);
    // The label is drawn in the gap under the cell, for which `show_pages_tab` reserves the room.
    const ImVec2 at(rect.GetCenter().x - size.x / 2, rect.Max.y + kLabelGap);
    draw_text(list, kLabelFont, at,
              styled(current || selected ? palette.accent_strong : palette.text_secondary), label);
    ImGui::LogRenderedText(&at, label.data(), label.data() + label.size());
}

void page_click(PanelContext& context, std::uint64_t page) {
    DocumentTab& tab = context.tab;
    const ImGuiIO& io = ImGui::GetIO();
    // With Shift or Ctrl held the click changes the selection only; the view stays on its page.
    if (io.KeyShift || io.KeyCtrl) {
        Modifiers modifiers;
        modifiers.shift = io.KeyShift;
        modifiers.ctrl = io.KeyCtrl;
        modifiers.command = io.KeyCtrl;
        click_select_pages(tab, page, modifiers, true);
        return;
    }
    tab.selected_pages.clear();
    tab.selection_anchor = page;
    // Notes the page as seen before the navigation happens. Going from page 2 to page 5 by a
    // click, the next frame finds 5 both seen and current and doesn't scroll, so the column stays
    // still under the pointer.
    tool_record<PagesTabRecord>(tab).pages_tab_seen_page = page;
    context.requests.navigate = nav::Page{page};
}

void page_thumbnail_cell(CellFrame& f, std::size_t page) {
    PanelContext& context = f.context;
    DocumentTab& tab = context.tab;
    const std::uint64_t count = tab.pages.size();
    const ImRect rect = cell_rect(f, page);
    // Cells are also laid out a little outside the visible area; those are marked as not wanted
    // yet, so the visible pages can be told apart.
    const bool seen = rect.Overlaps(f.visible);
    mark_page_wanted(tab.caches, count, page, seen);
    // The page number goes into the ID, because every cell uses the same names "cell" and
    // "page-menu". The popup has to be opened and begun under the same ID, hence both happen
    // before `PopID`.
    ImGui::PushID(static_cast<int>(page));
    const Response response = interact_rect(ImGui::GetID("cell"), rect);
    const bool selected = tab.selected_pages.contains(page);
    record_widget(
        response, WidgetRole::Button,
        [&] {
            return fill_placeholders(tr("Page {label}"), {{"label", label_of(tab.pages, page)}});
        },
        selected_facts(selected));
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), response);
    const bool current = tab.view.current_page == page;
    paint_cell(f, rect, page, anim, current, selected);
    if (response.hovered) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
    // Letting go of dragged pages over a cell must not navigate to it too.
    if (response.clicked && !f.drag_stopped) page_click(context, page);
    if (context.can_edit && response.drag_started) start_page_drag(tab, page, count);
    if (response.secondary_clicked) ImGui::OpenPopup("page-menu");
    if (ImGui::BeginPopup("page-menu")) {
        page_thumbnail_menu(tab, page, context.can_edit, count);
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

void keyboard(PanelContext& context, bool pointer_over) {
    // Keys act only with the pointer over the tab and no text field in use; otherwise Delete or
    // Backspace meant for another place would remove pages.
    if (context.overlay_open || ImGui::GetIO().WantTextInput || !pointer_over) return;
    if (ImGui::GetIO().KeyCtrl) return;
    const bool escape = named_key_pressed(ImGuiKey_Escape, true);
    const bool del = named_key_pressed(ImGuiKey_Delete, true);
    const bool back = named_key_pressed(ImGuiKey_Backspace, true);
    // The keys are consumed only if the tab made use of them. Escape without a selection is left
    // for others to handle.
    if (pages_tab_key(context.tab, escape, del || back, context.can_edit,
                      context.tab.pages.size())) {
        if (escape) consume_key_press(ImGuiKey_Escape);
        if (del) consume_key_press(ImGuiKey_Delete);
        if (back) consume_key_press(ImGuiKey_Backspace);
    }
}

// The line across the column at an insertion index.
void insertion_line(const CellFrame& f, std::uint64_t index, float below_last, float width) {
    if (f.column.tops.empty()) return;
    const std::size_t n = f.column.tops.size();
    // Just above the cell at `index`, or `below_last` pixels under the last cell when the index is
    // past the end.
    const float y = index < n ? f.origin.y + f.column.tops[index] - 3.0f
                              : f.origin.y + f.column.bottom(n - 1) + below_last;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(f.cell_left, y),
                                        ImVec2(f.cell_left + f.cell_width, y),
                                        styled(f.context.palette.accent), width);
}

void drag_handling(CellFrame& f, bool pointer_known, ImVec2 pointer) {
    DocumentTab& tab = f.context.tab;
    if (!tab.dragged_pages) return;
    // The button is up but this frame is not the one of its release, so the drag has lost its end:
    // it is dropped without moving pages.
    if (!f.drag_stopped && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        tab.dragged_pages.reset();
        return;
    }
    std::uint64_t index = 0;
    if (pointer_known) {
        // The drop index works in column coordinates, so the origin is taken off the pointer's
        // position.
        index = page_drop_index(f.column, pointer.y - f.origin.y);
        insertion_line(f, index, 20.0f, 3.0f);
        const std::string text = pages_count_text(tab.dragged_pages->size());
        const ImVec2 at(pointer.x + 14.0f, pointer.y + 14.0f);
        // The foreground list is not clipped to the panel, so the page count stays visible next to
        // a pointer near or past its edge.
        ImDrawList* list = ImGui::GetForegroundDrawList();
        draw_text(list, kLabelFont, at, styled(f.context.palette.accent_strong), text);
        if (pointer.y < f.visible.Min.y + kScrollEdge)
            ImGui::SetScrollY(ImGui::GetScrollY() - kScrollStep);
        else if (pointer.y > f.visible.Max.y - kScrollEdge)
            ImGui::SetScrollY(ImGui::GetScrollY() + kScrollStep);
        // Scrolling at an edge has to go on while the pointer rests, which needs further frames
        // without new input.
        if (f.context.shell) f.context.shell->request_repaint();
    }
    if (!f.drag_stopped) return;
    // Taken out of the tab before the drop, so the drag is over whether or not the drop changes
    // anything.
    const std::vector<std::uint64_t> dragged = std::move(*tab.dragged_pages);
    tab.dragged_pages.reset();
    // Without a pointer position the drop has no place.
    if (pointer_known && !f.column.tops.empty()) drop_dragged_pages(tab, dragged, index);
}

bool files_hovering(ShellContext* shell) {
    return shell && !shell->frame_input().hovered_files.empty();
}

void outside_drop_indication(CellFrame& f, bool pointer_in, ImVec2 pointer) {
    PanelContext& context = f.context;
    if (context.overlay_open || !context.can_edit) return;
    DocumentTab& tab = context.tab;
    // Published for the handling of files dropped from outside, in screen coordinates.
    tab.page_drop_zone =
        ViewRect{f.visible.Min.x, f.visible.Min.y, f.visible.Max.x, f.visible.Max.y};
    // Cleared on each pass, so a position from an earlier frame doesn't remain after the pointer
    // has left. Dragging the tab's own pages leaves it empty too.
    tab.drop_positions[1] = std::nullopt;
    if (pointer_in && !tab.dragged_pages)
        tab.drop_positions[1] = page_drop_index(f.column, pointer.y - f.origin.y);
    if (!files_hovering(context.shell)) return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRect(ImVec2(f.visible.Min.x + 2.0f, f.visible.Min.y + 2.0f),
                  ImVec2(f.visible.Max.x - 2.0f, f.visible.Max.y - 2.0f),
                  styled(context.palette.accent), 6.0f, 0, 2.0f);
    if (tab.drop_positions[1]) insertion_line(f, *tab.drop_positions[1], 2.0f, 3.0f);
}

}  // namespace

// Leaves 40 pixels of the width free and stays between 1 and 150: 360 available gives 150, 120
// gives 80, and 30 gives 1 instead of a negative width.
float thumbnail_width(float available) {
    return std::max(1.0f, std::min(available - 40.0f, 150.0f));
}

// Keeps the page's proportions: at width 150 a page of 612 by 792 gets about 194.1 for the paper
// and 210.1 with the padding. The lower bound on the page width avoids a division by zero.
float page_cell_height(float width, float page_width, float page_height) {
    return width * page_height / std::max(page_width, 1.0f) + kCellPadding;
}

RowColumn page_column(std::span<const PageInfo> pages, float width, float gap) {
    std::vector<float> heights;
    heights.reserve(pages.size());
    for (const PageInfo& page : pages)
        heights.push_back(page_cell_height(width, page.width, page.height));
    return stacked_rows(std::move(heights), gap);
}

// Finds the cell whose centre is nearest to y and returns its index, or the next one if y is at or
// below the centre. With centres at 100, 300 and 500, y = 180 is nearest to the first and gives 1,
// y = 60 gives 0, and y = 520 gives 3, which means after the last page.
std::uint64_t page_drop_index(const RowColumn& column, float y) {
    const std::size_t n = column.tops.size();
    if (n == 0) return 0;
    // Centres rise with the index: the first centre at or below y and the
    // one before it are the only candidates for the nearest.
    std::size_t lo = 0;
    std::size_t hi = n;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (column.centre(mid) < y)
            lo = mid + 1;
        else
            hi = mid;
    }
    std::size_t nearest = lo;
    // y is below every centre, so there is no centre at `lo` to compare with.
    if (lo == n) {
        nearest = n - 1;
    } else if (lo > 0 && y - column.centre(lo - 1) <= column.centre(lo) - y) {
        nearest = lo - 1;
    }
    return nearest + (y >= column.centre(nearest) ? 1 : 0);
}

// Dragging a page of the working set takes the whole set along; dragging any other page selects
// that one first. The set is therefore read again after the selection may have changed.
std::vector<std::uint64_t> pages_to_drag(DocumentTab& tab, std::uint64_t page,
                                         std::uint64_t page_count) {
    const std::vector<std::uint64_t> working = selected_or_current_pages(tab);
    if (std::ranges::find(working, page) == working.end() && page < page_count)
        clear_selection_to(tab, page);
    return selected_or_current_pages(tab);
}

void start_page_drag(DocumentTab& tab, std::uint64_t page, std::uint64_t page_count) {
    tab.dragged_pages = pages_to_drag(tab, page, page_count);
}

void drop_dragged_pages(DocumentTab& tab, std::span<const std::uint64_t> dragged,
                        std::uint64_t drop_index) {
    std::vector<std::uint64_t> moved(dragged.begin(), dragged.end());
    // The binary search in `below` needs ascending order, and a duplicate would make the count of
    // moved pages too high.
    std::ranges::sort(moved);
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    if (moved.empty()) return;
    const auto below = [&](std::uint64_t index) {
        return static_cast<std::uint64_t>(std::ranges::lower_bound(moved, index) - moved.begin());
    };
    const std::uint64_t n = moved.size();
    const std::uint64_t before_drop = below(drop_index);
    // The target counts among the pages that stay behind. Moving {1, 2} to drop index 5 has two
    // moved pages before it, so the target is 3 and six pages end up as 0, 3, 4, 1, 2, 5.
    const std::uint64_t target = drop_index > before_drop ? drop_index - before_drop : 0;
    const bool consecutive = moved.back() - moved.front() + 1 == n;
    // A block dropped on itself or at either of its edges changes nothing: {1, 2} at index 1, 2 or
    // 3 has target 1 each time. Scattered pages such as {1, 3} are still gathered, so they don't
    // stop here.
    if (consecutive && target == moved.front()) return;
    std::uint64_t& current = tab.view.current_page;
    // The view stays on the same page under its new number. A moved page gets the target plus its
    // rank; any other first loses the moved pages before it, then makes room if at or after the
    // target. In the example above, page 5 becomes 3 and then 5 again, while page 4 becomes 2.
    if (const auto it = std::ranges::find(moved, current); it != moved.end()) {
        current = target + static_cast<std::uint64_t>(it - moved.begin());
    } else {
        const std::uint64_t c = current - below(current);
        current = c >= target ? c + n : c;
    }
    tab.selected_pages.clear();
    for (std::uint64_t i = 0; i < n; ++i) tab.selected_pages.insert(target + i);
    // `moved` is given away here, so everything that reads it has to come before.
    tab.pending_edit = engine::edits::MovePages{std::move(moved), target};
}

void delete_selected_pages(DocumentTab& tab, std::uint64_t page_count) {
    const std::vector<std::uint64_t> pages = selected_or_current_pages(tab);
    const std::uint64_t n = pages.size();
    // A document keeps at least one page. This also means `last` below can't wrap around.
    if (n == 0 || n >= page_count) return;
    const std::uint64_t current = tab.view.current_page;
    const std::uint64_t below =
        static_cast<std::uint64_t>(std::ranges::lower_bound(pages, current) - pages.begin());
    const std::uint64_t last = page_count - n - 1;
    // The current page moves up by the number of deleted pages before it: deleting {2, 3} turns 5
    // into 3. When the last of ten pages is deleted while current, the limit gives 8, the new last
    // page.
    tab.view.current_page = std::min(last, current - below);
    tab.selected_pages.clear();
    tab.selection_anchor.reset();
    tab.pending_edit = engine::edits::DeletePages{pages};
}

// Returns whether the key was used. Delete counts as used in an editable document even if the
// deletion is refused, so it doesn't reach another handler.
bool pages_tab_key(DocumentTab& tab, bool escape, bool delete_key, bool can_edit,
                   std::uint64_t page_count) {
    if (escape && !tab.selected_pages.empty()) {
        tab.selected_pages.clear();
        tab.selection_anchor = tab.view.current_page;
        return true;
    }
    if (delete_key && can_edit) {
        delete_selected_pages(tab, page_count);
        return true;
    }
    return false;
}

void page_order_menu_entries(DocumentTab& tab, bool can_edit) {
    // The tab holds one queued action, so a new choice replaces one not yet carried out. Cut and
    // Copy share a code and differ in the flag alone.
    const auto queue = [&](std::uint8_t code, bool flag = false) {
        tab.queued_action = QueuedTabAction{code, 0, flag, {}};
        ImGui::CloseCurrentPopup();
    };
    if (ImGui::MenuItem(imgui_label(tr("Extract pages")).c_str())) queue(4);
    if (ImGui::MenuItem(imgui_label(tr("Replace pages…")).c_str(), nullptr, false, can_edit))
        queue(2);
    ImGui::Separator();
    if (ImGui::MenuItem(imgui_label(tr("Cut")).c_str(), nullptr, false, can_edit)) queue(6, true);
    if (ImGui::MenuItem(imgui_label(tr("Copy")).c_str())) queue(6, false);
    if (ImGui::MenuItem(imgui_label(tr("Paste after")).c_str(), nullptr, false, can_edit)) queue(7);
}

void page_thumbnail_menu(DocumentTab& tab, std::uint64_t page, bool can_edit,
                         std::uint64_t page_count) {
    // A menu opened on a page outside the working set selects that page first, so the entries act
    // on the page that was clicked.
    const bool in_set = tab.selected_pages.empty() ? tab.view.current_page == page
                                                   : tab.selected_pages.contains(page);
    if (!in_set && page < page_count) clear_selection_to(tab, page);
    page_order_menu_entries(tab, can_edit);
    ImGui::Separator();
    const std::uint64_t selected = tab.selected_pages.size();
    // Matches the refusal in `delete_selected_pages`: with nothing selected one page goes, which
    // takes at least two; otherwise one page must be left unselected.
    const bool deletable = can_edit && (selected == 0 ? page_count >= 2 : selected < page_count);
    if (ImGui::MenuItem(imgui_label(tr("Delete pages")).c_str(), nullptr, false, deletable)) {
        delete_selected_pages(tab, page_count);
        ImGui::CloseCurrentPopup();
    }
}

void show_pages_tab(PanelContext& context) {
    DocumentTab& tab = context.tab;
    ImGuiContext* gui = ImGui::GetCurrentContext();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect visible = window->InnerClipRect;
    const ImGuiIO& io = ImGui::GetIO();
    const bool pointer_known = ImGui::IsMousePosValid();
    const ImVec2 pointer = io.MousePos;
    const bool pointer_in = pointer_known && visible.Contains(pointer);

    // Comes before the current page is read, because a deletion changes it and the rest of the
    // frame should use the new value.
    keyboard(context, pointer_in);

    const std::uint64_t current = tab.view.current_page;
    std::optional<std::uint64_t>& seen_page = tool_record<PagesTabRecord>(tab).pages_tab_seen_page;
    // Scrolls on the tab's first frame and when the page was changed elsewhere. During a drag it
    // would pull the column away from the pointer; the change is still noted as seen, so no scroll
    // follows later.
    const bool scroll_to_current = (!seen_page || *seen_page != current) && !tab.dragged_pages;
    seen_page = current;

    const float available = ImGui::GetContentRegionAvail().x;
    const float width = thumbnail_width(available);
    // Room for the label under each cell plus the space to the next one.
    const float gap = kLabelGap + text_size(kLabelFont, "0").y + kCellSpacing;
    const RowColumn& column =
        cached_column(gui, context.document, context.session.edit_count, tab.pages, width, gap);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float cell_width = width + kCellPadding;
    CellFrame f{context,
                column,
                origin,
                origin.x + std::max(0.0f, (available - cell_width) / 2),
                cell_width,
                visible,
                tab.dragged_pages.has_value() && ImGui::IsMouseReleased(ImGuiMouseButton_Left),
                scroll_to_current};

    // The visible range is converted to column coordinates and widened on both ends, so a long
    // document costs only the cells around the view.
    const auto [begin, end] =
        rows_in(column, visible.Min.y - kNearby - origin.y, visible.Max.y + kNearby - origin.y);
    for (std::size_t page = begin; page < end; ++page) page_thumbnail_cell(f, page);
    if (scroll_to_current && current < column.tops.size()) {
        ImRect rect = cell_rect(f, current);
        // Adds the label's strip below the cell, so the scroll brings the page number into view as
        // well.
        rect.Max.y += gap - kCellSpacing;
        scroll_into_view(rect, visible);
    }
    // The cells were placed by screen position, so this one item reserves the full height of the
    // column; the scroll range depends on it.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(std::max(1.0f, available), std::max(1.0f, column.end)));

    // Drawn after the cells so that the insertion line and the drop frame lie over the thumbnails.
    drag_handling(f, pointer_known, pointer);
    outside_drop_indication(f, pointer_in, pointer);
}

}  // namespace ts::ui
