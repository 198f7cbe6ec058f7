#include "ui/editing/added_text_overlay.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "edit/added_items.hpp"
#include "engine/permission_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/added_items_step.hpp"
#include "ui/editing/format_text_panel.hpp"
#include "ui/editing/text_box_commit.hpp"
#include "ui/editing/text_regions_step.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

namespace {

constexpr float kNewBoxWidth = 200.0f;     // page units
constexpr double kNewBoxLineHeight = 1.2;  // times the font size
constexpr ImU32 kWarningRed = IM_COL32(215, 55, 63, 255);
constexpr float kMinBoxWidth = 60.0f;
constexpr float kWarningWidth = 240.0f;

struct ShownPage {
    std::uint64_t page = 0;
    PageGeometry geometry;
};

PageGeometry geometry_of(const DocumentTab& tab, const PageScreenRect& shown) {
    const PageInfo& info = tab.pages[shown.page];
    return {
        shown.rect, {usable_side(info.width), usable_side(info.height)}, tab.view.view_rotation};
}

std::optional<ShownPage> page_on_screen(const DocumentTab& tab, std::uint64_t page) {
    for (const PageScreenRect& shown : tab.view.page_screen_rects)
        if (shown.page == page && shown.page < tab.pages.size())
            return ShownPage{shown.page, geometry_of(tab, shown)};
    return std::nullopt;
}

std::optional<ShownPage> page_under(const DocumentTab& tab, ViewPoint point) {
    for (const PageScreenRect& shown : tab.view.page_screen_rects)
        if (shown.rect.contains(point) && shown.page < tab.pages.size())
            return ShownPage{shown.page, geometry_of(tab, shown)};
    return std::nullopt;
}

std::uint8_t channel(double c) {
    return static_cast<std::uint8_t>(
        std::lround(std::clamp(std::isfinite(c) ? c : 0.0, 0.0, 1.0) * 255));
}

// The added text box under the point: its ordinal and what it shows.
std::optional<std::pair<std::uint64_t, TextBoxSpec>> box_under(const engine::Session& session,
                                                               const DocumentTab& tab,
                                                               const ShownPage& shown,
                                                               ViewPoint point) {
    const auto items = edit::page_added_items(*session.document, shown.page);
    for (std::size_t i = items.size(); i-- > 0;) {
        const auto* text = std::get_if<edit::AddedText>(&items[i].content);
        if (text &&
            run_screen_rect(shown.geometry, tab.pages[shown.page], text->rect).contains(point))
            return std::pair{static_cast<std::uint64_t>(i), *text};
    }
    return std::nullopt;
}

// A click opens the text box under it; with the add-text tool, a click on
// empty page space starts a new box with its top-left corner there.
void start_box(const TextBoxSpec& new_format, DocumentTab& tab, const engine::Session& session,
               bool new_box_allowed) {
    const PointerFacts& f = tab.page_tools.facts;
    if (tab.page_tools.facts_frame != ImGui::GetFrameCount() || !f.primary_click || !f.over_area)
        return;
    const auto shown = page_under(tab, f.position);
    if (!shown) return;
    TextBoxDraft draft;
    draft.page = shown->page;
    draft.opened_at_edit = session.edit_count;
    if (auto box = box_under(session, tab, *shown, f.position)) {
        draft.existing = box->first;
        draft.spec = box->second;
        draft.opened_spec = std::move(box->second);
    } else {
        if (!new_box_allowed || over_page_text(tab, session, shown->geometry,
                                               tab.pages[shown->page], shown->page, f.position))
            return;
        const ViewPoint at = screen_to_page_units(shown->geometry, f.position);
        const PageInfo& info = tab.pages[shown->page];
        draft.spec = new_format;
        draft.spec.text.clear();
        const double top = info.height - at.y;
        // One line high; it never runs past the page's right edge.
        draft.spec.rect = {at.x, top - draft.spec.size * kNewBoxLineHeight,
                           std::min<double>(at.x + kNewBoxWidth, info.width), top};
    }
    tab.added_text.draft = std::move(draft);
    tab.added_text.warning.reset();
}

constexpr float kItemSlack = 2.0f;  // around an item, screen points

// A drag that starts on an added item moves it; one that starts on a
// corner of the selected item resizes it. The item is then the one being
// edited until its change applies.
void start_item_drag(DocumentTab& tab, const engine::Session& session) {
    const PointerFacts& f = tab.page_tools.facts;
    if (!f.drag_started) return;
    const auto shown = page_under(tab, f.press_origin);
    if (!shown) return;
    const std::vector<edit::AddedItem> items =
        edit::page_added_items(*session.document, shown->page);
    const PageInfo& info = tab.pages[shown->page];
    const auto rect_of = [&](std::size_t i) {
        return run_screen_rect(shown->geometry, info,
                               std::visit([](const auto& c) { return c.rect; }, items[i].content));
    };
    ItemDrag drag{shown->page, 0, false, false, false, f.press_origin};
    bool found = false;
    const std::optional<AddedItemRef>& selected = tab.selected_added_item;
    if (selected && selected->page == shown->page && selected->item_index < items.size()) {
        if (const auto corner = item_handle_at(rect_of(selected->item_index), f.press_origin)) {
            drag.ordinal = selected->item_index;
            drag.resize = true;
            std::tie(drag.min_x, drag.min_y) = *corner;
            found = true;
        }
    }
    for (std::size_t i = items.size(); !found && i-- > 0;) {
        const ViewRect r = rect_of(i);
        const ViewRect grown{r.min_x - kItemSlack, r.min_y - kItemSlack, r.max_x + kItemSlack,
                             r.max_y + kItemSlack};
        if (!grown.contains(f.press_origin)) continue;
        drag.ordinal = i;
        found = true;
    }
    if (!found) return;
    tab.selected_added_item = AddedItemRef{drag.page, drag.ordinal};
    tab.added_item_edit =
        AddedItemEdit{drag.page,
                      drag.ordinal,
                      session.edit_count,
                      std::visit([](const auto& c) { return c.rect; }, items[drag.ordinal].content),
                      false,
                      std::nullopt};
    tab.added_text.item_drag = drag;
}

// While the drag goes on its frame follows the pointer; when it ends, the
// item's change waits in the tab's pending edit.
void follow_item_drag(DocumentTab& tab, const engine::Session& session) {
    std::optional<ItemDrag>& drag = tab.added_text.item_drag;
    const auto shown = page_on_screen(tab, drag->page);
    std::vector<edit::AddedItem> items;
    if (shown) items = edit::page_added_items(*session.document, drag->page);
    if (!shown || drag->ordinal >= items.size()) {
        drag.reset();
        tab.added_item_edit.reset();
        return;
    }
    const edit::AddedContent& item = items[drag->ordinal].content;
    const PageInfo& info = tab.pages[drag->page];
    const PointerFacts& f = tab.page_tools.facts;
    const bool ended = f.drag_stopped || !ImGui::IsMouseDown(ImGuiMouseButton_Left);
    const ViewPoint at = f.known ? f.position : drag->start;
    const ViewPoint delta{at.x - drag->start.x, at.y - drag->start.y};
    const auto rect = dragged_item_rect(shown->geometry, info, item, *drag, delta);
    // Meanwhile the page's frames step shows the item where it goes.
    if (!ended) return;
    if (rect)
        tab.pending_edit =
            engine::edits::EditAddedItem{with_item_rect(item, *rect), drag->page, drag->ordinal};
    drag.reset();
}

// The selected item follows a new box once the engine lists it.
void select_new_item(DocumentTab& tab, const engine::Session& session) {
    const auto wanted = tab.added_text.item_to_select;
    if (!wanted) return;
    if (edit::page_added_item_count(*session.document, wanted->first) <= wanted->second) return;
    tab.selected_added_item = AddedItemRef{wanted->first, wanted->second};
    tab.added_text.item_to_select.reset();
}

void draw_editor(const EditScope& scope, std::size_t tab_index) {
    DocumentTab& tab = scope.documents.tabs[tab_index];
    TextBoxDraft& draft = *tab.added_text.draft;
    const auto shown = page_on_screen(tab, draft.page);
    if (!shown) return;
    const ViewRect rect = run_screen_rect(shown->geometry, tab.pages[draft.page], draft.spec.rect);
    const std::optional<char32_t> blocked =
        first_undrawable_char(draft, tab.added_text.undrawable_cache);

    // A child of the document view's window, drawn after the pages: it
    // stays over them whichever window the user clicks.
    const std::optional<std::string> warning =
        blocked ? std::optional(undrawable_char_notice(*blocked)) : tab.added_text.warning;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float line = ImGui::GetTextLineHeight();
    const float width = std::max({rect.width(), kMinBoxWidth, warning ? kWarningWidth : 0.0f});
    const float height = line * 3 + style.FramePadding.y * 2 + 24.0f + style.ItemSpacing.y * 3 +
                         (warning ? line * 3 : 0.0f);
    const ImVec2 kept_cursor = ImGui::GetCursorPos();
    ImGui::SetCursorScreenPos(ImVec2(rect.min_x, rect.min_y));
    AddedTextEditorValues values{draft.spec.text, draft.focus_request};
    if (ImGui::BeginChild("added-text-box", ImVec2(width, height), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground)) {
        values.box_width = rect.width();
        values.colour = {channel(draft.spec.color[0]), channel(draft.spec.color[1]),
                         channel(draft.spec.color[2])};
        added_text_editor(values);
        if (warning) {
            ImGui::PushStyleColor(ImGuiCol_Text, kWarningRed);
            ImGui::PushTextWrapPos(width);
            ImGui::TextUnformatted(warning->c_str());
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
    }
    ImGui::EndChild();
    ImGui::SetCursorPos(kept_cursor);
    if (values.cancel) {
        tab.added_text.draft.reset();
        tab.added_text.warning.reset();
        return;
    }
    // While a character can't be drawn the box stays open with its warning.
    if (values.commit && !blocked) commit_text_box(scope, tab_index);
}

}  // namespace

void added_text_overlay(const EditScope& scope, const TextBoxSpec& new_format,
                        std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size()) return;
    DocumentTab& tab = scope.documents.tabs[tab_index];
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    if (!session || !session->document) return;
    select_new_item(tab, *session);
    const bool pointer_read = tab.page_tools.facts_frame == ImGui::GetFrameCount();
    if (tab.added_text.item_drag) {
        follow_item_drag(tab, *session);
        return;
    }
    const PageTool tool = scope.workspace.page_tool;
    const bool item_tool = tool == PageTool::AddText || tool == PageTool::EditText;
    const bool items_free = !tab.added_text.draft && item_tool && tab.takes_input &&
                            engine::has_full_permissions(*session) &&
                            tab.object_selection.drag_phase == ObjectDragPhase::Idle;
    if (items_free && pointer_read) start_item_drag(tab, *session);
    if (tab.added_text.item_drag) return;
    if (items_free) start_box(new_format, tab, *session, tool == PageTool::AddText);
    if (tab.added_text.draft) draw_editor(scope, tab_index);
}

}  // namespace ts::ui
