#include "ui/editing/added_text_overlay.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "edit/added_items.hpp"
#include "engine/permission_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/added_items_step.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/format_text_panel.hpp"
#include "ui/editing/text_box_commit.hpp"
#include "ui/editing/text_regions_step.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/widgets/wrapped_text.hpp"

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

// The added item under the point: its ordinal and, for a text box, what
// it shows.
struct ItemUnder {
    std::uint64_t ordinal = 0;
    std::optional<TextBoxSpec> text;
};
std::optional<ItemUnder> item_under(const engine::Session& session, const DocumentTab& tab,
                                    const ShownPage& shown, ViewPoint point) {
    const auto items = edit::page_added_items(*session.document, shown.page);
    const auto at = added_item_at(shown.geometry, tab.pages[shown.page], items, point);
    if (!at) return std::nullopt;
    const auto* text = std::get_if<edit::AddedText>(&items[*at].content);
    return ItemUnder{*at, text ? std::optional<TextBoxSpec>(*text) : std::nullopt};
}

bool on_selected_handle(const DocumentTab& tab, const engine::Session& session,
                        const ShownPage& shown, ViewPoint point) {
    const std::optional<AddedItemRef>& selected =
        tool_record<EditingTabRecord>(tab).selected_added_item;
    if (!selected || selected->page != shown.page) return false;
    const auto items = edit::page_added_items(*session.document, shown.page);
    if (selected->item_index >= items.size()) return false;
    const auto rect = std::visit([](const auto& c) { return c.rect; },
                                 items[selected->item_index].content);
    return item_handle_at(run_screen_rect(shown.geometry, tab.pages[shown.page], rect), point)
        .has_value();
}

// A click opens the text box under it; with the add-text tool, a click on
// empty page space starts a new box with its top-left corner there. A box
// still open is finished first, unless the click is on that very box or
// its text can't be drawn (then it stays open, in front). True when a box
// opened.
bool start_box(const EditScope& scope, const TextBoxSpec& new_format, std::size_t tab_index,
               bool new_box_allowed) {
    DocumentTab& clicked_tab = scope.documents.tabs[tab_index];
    const PointerFacts& f = clicked_tab.page_tools.facts;
    if (clicked_tab.page_tools.facts_frame != ImGui::GetFrameCount() || !f.primary_click ||
        !f.over_area)
        return false;
    const ViewPoint point = f.position;
    const auto shown = page_under(clicked_tab, point);
    if (!shown) return false;
    const auto target = [&](const DocumentTab& tab, const engine::Session& session) {
        return item_under(session, tab, *shown, point);
    };
    const engine::Session* session = session_of(scope.documents, clicked_tab.document_id);
    if (!session || !session->document) return false;
    auto item = target(clicked_tab, *session);
    // A picture is the page step's to select; it opens no box.
    if (item && !item->text) return false;
    // A single click on a corner handle of the selected box leaves it
    // selected, ready for a resize; a double click there still opens it.
    if (item && ImGui::GetIO().MouseClickedLastCount[ImGuiMouseButton_Left] < 2 &&
        on_selected_handle(clicked_tab, *session, *shown, point))
        return false;
    if (!item &&
        (!new_box_allowed || over_page_text(clicked_tab, *session, shown->geometry,
                                            clicked_tab.pages[shown->page], shown->page, point)))
        return false;
    if (tool_record<EditingTabRecord>(clicked_tab).added_text.draft) {
        TextBoxDraft& open = *tool_record<EditingTabRecord>(clicked_tab).added_text.draft;
        if (item && open.existing == item->ordinal && open.page == shown->page) return false;
        if (first_undrawable_char(
                open, tool_record<EditingTabRecord>(clicked_tab).added_text.undrawable_cache)) {
            open.focus_request = true;
            return false;
        }
        if (!commit_text_box(scope, tab_index)) return false;
        // The commit may have removed an emptied box: the page is read again.
        session = session_of(scope.documents, scope.documents.tabs[tab_index].document_id);
        if (!session || !session->document) return false;
        item = target(scope.documents.tabs[tab_index], *session);
        if (item && !item->text) return false;
    }
    DocumentTab& tab = scope.documents.tabs[tab_index];
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    TextBoxDraft draft;
    draft.page = shown->page;
    draft.opened_at_edit = session->edit_count;
    if (item) {
        record.selected_added_item = AddedItemRef{shown->page, item->ordinal};
        draft.existing = item->ordinal;
        draft.spec = *item->text;
        draft.opened_spec = std::move(item->text);
    } else {
        const ViewPoint at = screen_to_page_units(shown->geometry, point);
        const PageInfo& info = tab.pages[shown->page];
        draft.spec = new_format;
        draft.spec.text.clear();
        const double top = info.height - at.y;
        // One line high; it never runs past the page's right edge.
        draft.spec.rect = {at.x, top - draft.spec.size * kNewBoxLineHeight,
                           std::min<double>(at.x + kNewBoxWidth, info.width), top};
        record.selected_added_item.reset();
        record.added_text.item_to_select.reset();
    }
    record.added_text.draft = std::move(draft);
    record.added_text.warning.reset();
    return true;
}

// The selected item follows a new box once the engine lists it.
void select_new_item(DocumentTab& tab, const engine::Session& session) {
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    const auto wanted = record.added_text.item_to_select;
    if (!wanted) return;
    if (edit::page_added_item_count(*session.document, wanted->first) <= wanted->second) return;
    record.selected_added_item = AddedItemRef{wanted->first, wanted->second};
    record.added_text.item_to_select.reset();
}

// A box opened this frame is not finished by the field of the box before
// it letting go of the keyboard.
void draw_editor(const EditScope& scope, std::size_t tab_index, bool just_opened) {
    DocumentTab& tab = scope.documents.tabs[tab_index];
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    TextBoxDraft& draft = *record.added_text.draft;
    const auto shown = page_on_screen(tab, draft.page);
    if (!shown) return;
    const ViewRect rect = run_screen_rect(shown->geometry, tab.pages[draft.page], draft.spec.rect);
    const std::optional<char32_t> blocked =
        first_undrawable_char(draft, record.added_text.undrawable_cache);

    // A child of the document view's window, drawn after the pages: it
    // stays over them whichever window the user clicks.
    const std::optional<std::string> warning =
        blocked ? std::optional(undrawable_char_notice(*blocked)) : record.added_text.warning;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float line = ImGui::GetTextLineHeight();
    const float width = std::max({rect.width(), kMinBoxWidth, warning ? kWarningWidth : 0.0f});
    const float height = line * 3 + style.FramePadding.y * 2 + 24.0f + style.ItemSpacing.y * 3 +
                         (warning ? line * 3 : 0.0f);
    const ImVec2 kept_cursor = ImGui::GetCursorPos();
    ImGui::SetCursorScreenPos(ImVec2(rect.min_x, rect.min_y));
    AddedTextEditorValues values{draft.spec.text, draft.focus_request};
    values.hold = just_opened;
    if (ImGui::BeginChild("added-text-box", ImVec2(width, height), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground)) {
        values.box_width = rect.width();
        values.colour = {channel(draft.spec.color[0]), channel(draft.spec.color[1]),
                         channel(draft.spec.color[2])};
        added_text_editor(values);
        if (warning) {
            ImGui::PushStyleColor(ImGuiCol_Text, kWarningRed);
            ImGui::PushTextWrapPos(width);
            wrapped_text(*warning);
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
    }
    ImGui::EndChild();
    ImGui::SetCursorPos(kept_cursor);
    if (values.cancel) {
        record.added_text.draft.reset();
        record.added_text.warning.reset();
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
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    if (!session || !session->document) return;
    select_new_item(tab, *session);
    if (const std::optional<ItemDrag>& drag = record.added_text.item_drag) {
        // The page steps end the drag; a page scrolled out of view ends it
        // without a change.
        if (!page_on_screen(tab, drag->page)) {
            record.added_text.item_drag.reset();
            record.added_item_edit.reset();
        }
        return;
    }
    const PageTool tool = scope.workspace.page_tool;
    const bool item_tool = tool == PageTool::AddText || tool == PageTool::EditText;
    const bool items_free = item_tool && tab.takes_input &&
                            engine::has_full_permissions(*session) &&
                            record.object_selection.drag_phase == ObjectDragPhase::Idle;
    const bool opened =
        items_free && start_box(scope, new_format, tab_index, tool == PageTool::AddText);
    if (tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).added_text.draft)
        draw_editor(scope, tab_index, opened);
}

}  // namespace ts::ui
