/*
 * Lays out the side panel from top to bottom: header row, search box for bookmarks, then a child
 * window with the body of the chosen panel. The switcher works out the bookmark matches first and
 * hands them to show_navigation_panel, which picks the body by context.panel. Bodies answer
 * through return values or slots passed in, and the answers end up in context.requests. What must
 * outlast the frame lives in context.panels, in the tab's records, or in memory kept under an id
 * made from the document.
 */
#include "ui/panels/navigation_panel.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/permission_queries.hpp"
#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/a11y_ui/checker_panel.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/chrome/panel_label.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/comments_panel.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/attachments_tab.hpp"
#include "ui/panels/bookmarks_tab.hpp"
#include "ui/panels/compare_tab.hpp"
#include "ui/panels/fields_tab.hpp"
#include "ui/panels/layers_tab.hpp"
#include "ui/panels/pages_tab.hpp"
#include "ui/panels/search_tab.hpp"
#include "ui/panels/signatures_tab.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/tags_ui/tags_panel.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

constexpr float kHeaderHeight = 26.0f;

// Without a shell the callers share one static record, cleared on each call so that nothing
// carries over from an earlier use. A second such call therefore also resets what the first caller
// still refers to.
FrameKeys& frame_keys(ShellContext* shell) {
    static FrameKeys none;
    if (shell) return shell->keys();
    none = FrameKeys{};
    return none;
}

// The header row: title, count and selection note centred on its height,
// then the buttons at its right-hand end.
void header_row(PanelContext& context) {
    const float top = ImGui::GetCursorPosY();
    bool first = true;
    const auto label = [&](FontId font, Color32 colour, std::string_view text) {
        if (!first) ImGui::SameLine();
        first = false;
        // This must follow SameLine, which moves the cursor back to the previous item's line. Text
        // 16 high in the 26 high row is lowered by 5; text taller than the row starts at its top.
        ImGui::SetCursorPosY(top + std::max(0.0f, (kHeaderHeight - text_size(font, text).y) / 2));
        panel_label(font, colour, text);
    };
    label({15.5f, FontFamily::SemiBold}, context.palette.text_primary,
          tr(side_panel_title(context.panel)));
    const CompareState& compare = context.panels.compare;
    // An absent count draws no label, whereas a count of zero is drawn as 0.
    if (const auto count =
            side_panel_count(context.panel, context.session, compare, context.document))
        label({13.0f, FontFamily::Medium}, context.palette.text_muted, std::to_string(*count));
    const std::size_t selected = context.tab.selected_pages.size();
    // A single selected page gets no note; the note starts at two.
    if (context.panel == SidePanel::Pages && selected > 1)
        label({12.0f, FontFamily::Medium}, context.palette.accent_strong,
              fill_placeholders(tr("{n} pages selected"), {{"n", std::to_string(selected)}}));
    ImGui::SameLine();
    // The labels each moved the cursor down to centre themselves, so the buttons need the row's
    // top restored.
    ImGui::SetCursorPosY(top);
    panel_header_buttons(context);
}

void comments_body(PanelContext& context) {
    DocumentTab& tab = context.tab;
    // The records must be refreshed before the document below is put together from them, as the
    // threads are passed on by address.
    refresh_comment_records(tab.comment_reading, &context.session);
    const CommentsDocument document{
        tab.comment_reading.records, &tab.comment_reading.threads, tab.pages, tab.view.current_page,
        std::span<const inspect::AttachmentEntry>(context.session.structure.inspected.attachments)};
    // The comments panel has its own request type, so it fills this local first, which is then
    // turned into a page rectangle for the shared navigate slot.
    std::optional<CommentViewRequest> view_request;
    CommentsPanelInputs in{context.palette,
                           document,
                           tool_record<CommentsPanelState>(tab),
                           tab.comment_selection,
                           context.comment_tools,
                           frame_keys(context.shell),
                           view_request,
                           tool_record<CommentTabRecord>(tab).attachment_request,
                           context.can_comment,
                           comment_date_style(context.engine)};
    if (auto edit = comments_panel(in)) context.requests.document_edit = std::move(*edit);
    // The slot is written only when something was asked for, so a frame without a request leaves
    // it as it was.
    if (view_request)
        context.requests.navigate = nav::PageRect{view_request->page, view_request->rect};
}

// Tags may be edited in an editable document whose protection allows
// changing its contents.
bool tags_editable(const engine::Session& session) {
    // This is narrower than panel_can_edit, which also passes 0x400: a document that allows only
    // that bit can offer other edits while its tags stay read-only.
    const engine::PermissionState state = engine::permission_state(session);
    return state.editable && state.allows_any(0x8);
}

void tags_body(PanelContext& context) {
    TagsPanelState& state = context.panels.tags_panel;
    // Both handles are held in locals so that the tree and content passed by reference last
    // through the drawing, which is also given the state they were fetched through.
    const SharedTagTree tree = cached_tag_tree(state, context.session);
    const SharedTagContent content = cached_tag_content(state, context.session);
    TagsPanelResult result = show_tags_panel(context.palette, context.document, *tree, *content,
                                             state, tags_editable(context.session));
    if (result.go_to_page) context.requests.navigate = nav::Page{*result.go_to_page};
    if (result.edit) context.requests.document_edit = std::move(*result.edit);
}

}  // namespace

// The title is returned untranslated; header_row passes it through tr.
std::string_view side_panel_title(SidePanel panel) {
    return panel == SidePanel::Accessibility ? "Accessibility Checker" : side_panel_name(panel);
}

// An empty result means that the panel has no number to show, which differs from a count of zero.
std::optional<std::uint64_t> side_panel_count(SidePanel panel, const engine::Session& session,
                                              const CompareState& compare, DocumentId document) {
    const inspect::StructureSummary& summary = session.structure.inspected;
    switch (panel) {
        case SidePanel::Comments:
            // Comments that carry a state are left out: five entries of which two have a state
            // count as 3.
            return std::ranges::count_if(summary.comments,
                                         [](const auto& comment) { return !comment.state; });
        case SidePanel::Pages:
            return summary.pages.size();
        case SidePanel::Fields:
            return session.form_fields->size();
        case SidePanel::Layers:
            return summary.layers.size();
        case SidePanel::Attachments:
            return summary.attachments.size();
        case SidePanel::Signatures: {
            // No count while the signatures are still being checked.
            const auto* signatures = session.signatures.if_ready();
            if (!signatures) return std::nullopt;
            // The list can hold unsigned entries as well: four entries with one signed count as 1.
            return std::ranges::count_if(*signatures,
                                         [](const auto& signature) { return signature.is_signed; });
        }
        case SidePanel::Compare:
            // The number belongs to the newer document of the comparison, so the older one's panel
            // shows none.
            if (compare.has_result && compare.newer == document) return compare.changes.size();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void side_panel_switcher(PanelContext& context) {
    header_row(context);
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    ImGuiContext* gui = ImGui::GetCurrentContext();
    // The document's id goes into the memory id, so each open document keeps its own search text.
    const ImGuiID search_id =
        memory_id(std::to_string(context.document), memory_id("bookmark_search"));
    std::string search;
    // The text is copied out, edited as a local and stored again after the box is drawn, so the
    // box never works on the stored string itself. With nothing stored yet the search starts
    // empty.
    if (const std::string* stored = memory_get<std::string>(gui, search_id)) search = *stored;
    if (context.panel == SidePanel::Bookmarks &&
        !context.session.structure.inspected.outline.empty()) {
        bookmark_search_box(search);
        memory_insert(gui, search_id, search, MemoryLife::Context);
        ImGui::Dummy(ImVec2(0.0f, 6.0f));
    }
    const std::string key = bookmark_search_key(search);
    // The outline is searched only when bookmarks are showing; the other panels get an empty set
    // that they do not read.
    const BookmarkMatchSet matches =
        context.panel == SidePanel::Bookmarks
            ? bookmark_match_set(context.session.structure.inspected.outline, key)
            : BookmarkMatchSet{};
    // A zero size takes up the space left below the header. The body is skipped when ImGui reports
    // the child as not visible, but EndChild must still run.
    if (ImGui::BeginChild("navigation-body", ImVec2(0.0f, 0.0f), false))
        show_navigation_panel(context, matches, key);
    ImGui::EndChild();
}

void show_navigation_panel(PanelContext& context, const BookmarkMatchSet& matches,
                           std::string_view key) {
    InspectorRequests& requests = context.requests;
    // There is no default, so a panel value without a case would draw an empty body.
    switch (context.panel) {
        case SidePanel::Comments:
            comments_body(context);
            return;
        case SidePanel::Bookmarks:
            show_bookmarks_tab(context, matches, key);
            return;
        case SidePanel::Pages:
            show_pages_tab(context);
            return;
        case SidePanel::Fields:
            // This body answers in two ways: navigation and edits go straight into the slots
            // passed in, while the field whose properties are wanted comes back as the return
            // value and is stored here.
            if (auto field = form_fields_panel_ui(context.palette, context.panels.fields_panel,
                                                  context.session, context.form_editing,
                                                  tool_record<PrepareState>(context.tab),
                                                  requests.navigate, requests.document_edit))
                requests.field_properties = std::pair{std::move(field->field), field->widget};
            return;
        case SidePanel::Layers:
            show_layers_tab(context.palette, context.session.structure.inspected.layers,
                            requests.layer);
            return;
        case SidePanel::Attachments:
            show_attachments_tab(context);
            return;
        case SidePanel::Signatures:
            show_signatures_tab(context);
            return;
        case SidePanel::Accessibility:
            // Whether a check is running is looked up for this document's id, so the panel is told
            // about its own document and not merely that some check is under way.
            if (auto action = show_accessibility_panel(
                    context.palette, context.panels.accessibility.panel, context.document,
                    accessibility_checking(context.panels.accessibility, context.document)))
                requests.accessibility = std::move(*action);
            return;
        case SidePanel::Tags:
            tags_body(context);
            return;
        case SidePanel::Search:
            show_search_tab(context);
            return;
        case SidePanel::Compare:
            show_compare_tab(context);
            return;
    }
}

}  // namespace ts::ui
