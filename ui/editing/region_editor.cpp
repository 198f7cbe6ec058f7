#include "ui/editing/region_editor.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_text_line_input.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/paragraph_backdrop.hpp"
#include "ui/editing/paragraph_face.hpp"
#include "ui/editing/text_box_commit.hpp"
#include "ui/editing/text_regions_step.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr float kRegionMargin = 2.0f;  // the field overlaps the text's box by this
constexpr float kRightGap = 6.0f;
// Glyphs reach a little past the text's box (accents, italic overhang).
constexpr float kMaskMargin = 3.0f;
// Small print stays readable and big headings stay within the field.
constexpr DisplaySizeRange kRegionDisplaySize{8.0f, 72.0f};

engine::DocumentEdit region_text_edit(const TextEditSession& s) {
    return engine::edits::EditParagraphText{current_text_format(s), s.text, s.page, s.paragraph};
}

bool apply_region_edit(const EditScope& scope, std::size_t tab_index,
                       const TextEditSession& finished) {
    return apply_edit(scope, region_text_edit(finished),
                      say_text_edit_note(scope.documents.tabs[tab_index].document_id));
}

// A click on a region while other work is open: each piece applies as its
// own edit in the order it was made (the edit this frame queued, the added
// box being typed, the open region's changes), then the clicked region
// opens as the page now reads. One slot for all of them would keep only
// the last.
void open_requested_region(const EditScope& scope, std::size_t tab_index) {
    if (!tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).region_open_request) return;
    const RegionRef wanted = *std::exchange(
        tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).region_open_request,
        std::nullopt);
    if (!apply_pending_edit(scope, tab_index) || !commit_text_box(scope, tab_index) ||
        !commit_region_edit(scope, tab_index))
        return;
    DocumentTab& now = scope.documents.tabs[tab_index];
    const engine::Session* session = session_of(scope.documents, now.document_id);
    if (!session || !session->document || wanted.page >= now.pages.size()) return;
    cached_text_regions_of(now, *session, wanted.page);
    open_region_editor(now, wanted.page, wanted.region);
}

}  // namespace

EditStep say_text_edit_note(engine::DocumentId document) {
    return [document](const EditScope& landed) {
        const engine::Session* session = session_of(landed.documents, document);
        if (!session || !session->edit_note) return;
        set_notice_text(landed.notice, fill_placeholders(tr("Text edited, {note}."),
                                                         {{"note", *session->edit_note}}));
    };
}

bool commit_region_edit(const EditScope& scope, std::size_t tab_index) {
    std::optional<TextEditSession>& open =
        tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).text_edit;
    if (!open || !paragraph_changed(*open)) return true;
    TextEditSession finished = std::move(*open);
    open.reset();
    if (apply_region_edit(scope, tab_index, finished)) return true;
    // Refused (the notice says why): the typed text stays open.
    tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).text_edit = std::move(finished);
    return false;
}

RegionFieldSize region_field_size(const ViewRect& rect, double box_width, bool multi_line,
                                  float right_limit) {
    RegionFieldSize size;
    size.width = rect.width() + 2 * kRegionMargin;
    if (!multi_line)
        size.width = std::max(size.width, right_limit - kRightGap - (rect.min_x - kRegionMargin));
    size.width = std::max(size.width, 1.0f);
    size.layout_scale = rect.width() / static_cast<float>(std::max(box_width, 1.0));
    return size;
}

void region_editor_overlay(const EditScope& scope, std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size()) return;
    open_requested_region(scope, tab_index);
    DocumentTab& tab = scope.documents.tabs[tab_index];
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    const PageTool tool = scope.workspace.page_tool;
    if (!record.text_edit || (tool != PageTool::EditText && tool != PageTool::AddText)) return;
    TextEditSession& session = *record.text_edit;
    const PageScreenRect* shown = nullptr;
    for (const PageScreenRect& page : tab.view.page_screen_rects)
        if (page.page == session.page && page.page < tab.pages.size()) shown = &page;
    if (!shown) return;
    const PageInfo& info = tab.pages[session.page];
    const PageGeometry geometry{
        shown->rect, {usable_side(info.width), usable_side(info.height)}, tab.view.view_rotation};
    const ViewRect r = to_page_fraction(geometry, info, session.box);
    const ViewRect rect{std::min(r.min_x, r.max_x), std::min(r.min_y, r.max_y),
                        std::max(r.min_x, r.max_x), std::max(r.min_y, r.max_y)};
    const float right_limit = std::min(shown->rect.max_x, tab.view.visible_rect.max_x);
    const engine::Session* document = session_of(scope.documents, tab.document_id);
    RegionFieldSize size = region_field_size(
        rect, static_cast<double>(session.box[2] - session.box[0]), session.multi_line,
        right_limit);
    // The text in the paragraph's own face once it is in, while no other
    // font is chosen for it.
    LayoutSnapshot snapshot = layout_snapshot(session);
    const bool own_font = !session.format.standard_font && !session.font_resource;
    if (const ParagraphFace* face =
            document && own_font ? drive_paragraph_face(tab, *document) : nullptr)
        snapshot = with_paragraph_face(
            std::move(snapshot), face->key, face->line_per_em,
            face->page_ascent ? *face->page_ascent - face->ascender : 0.0f, size.layout_scale,
            session.text, kRegionDisplaySize);
    // Lines painted in the editor's face may run wider than the page's: the
    // field takes them in, up to the page's edge.
    const float painted = laid_out_width(snapshot, size.layout_scale, session.text,
                                         kRegionDisplaySize) +
                          2 * kRegionMargin + kRightGap;
    size.width = std::max(size.width,
                          std::min(painted, right_limit - (rect.min_x - kRegionMargin)));

    // The page without the paragraph under the editor: its old text does
    // not show beside the text being typed. Until that picture is in, the
    // field's white backing covers it.
    const std::optional<ImTextureID> backdrop =
        document ? paragraph_backdrop_picture(tab, *document) : std::nullopt;

    const ImVec2 pointer = ImGui::GetIO().MousePos;
    std::optional<bool> answer;
    LineInputValues values{.snapshot = snapshot,
                           .no_backing = backdrop.has_value(),
                           .session = session,
                           .layout_scale = size.layout_scale,
                           .display_size = kRegionDisplaySize,
                           .box_width = size.width,
                           .answer = answer,
                           .hold_outside = !tab.view.visible_rect.contains({pointer.x, pointer.y})};
    const ImVec2 kept_cursor = ImGui::GetCursorPos();
    ImGui::SetCursorScreenPos(ImVec2(rect.min_x - kRegionMargin, rect.min_y - kRegionMargin));
    const float lines =
        static_cast<float>(std::count(session.text.begin(), session.text.end(), '\n') + 1);
    const float height =
        lines *
            line_input_font(snapshot, size.layout_scale, kRegionDisplaySize).size *
            1.6f +
        ImGui::GetTextLineHeightWithSpacing() * 2;
    if (ImGui::BeginChild("region-editor", ImVec2(size.width, std::max(height, 1.0f)), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground)) {
        // In the editor's own window, which draws over the page area's.
        if (backdrop)
            paint_paragraph_backdrop(*ImGui::GetWindowDrawList(), *backdrop, geometry,
                                     {rect.min_x - kMaskMargin, rect.min_y - kMaskMargin,
                                      rect.max_x + kMaskMargin, rect.max_y + kMaskMargin});
        edit_text_line_input(values);
    }
    ImGui::EndChild();
    ImGui::SetCursorPos(kept_cursor);
    if (!answer) return;
    TextEditSession finished = std::move(*record.text_edit);
    record.text_edit.reset();
    if (!*answer || !paragraph_changed(finished)) return;
    apply_region_edit(scope, tab_index, finished);
}

}  // namespace ts::ui
