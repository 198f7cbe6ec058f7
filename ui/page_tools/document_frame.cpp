#include "ui/page_tools/document_frame.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/permission_queries.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "renderpool/render_pool.hpp"
#include "ui/canvas/document_view.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/find_bar.hpp"
#include "ui/canvas/find_worker.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_rendering.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/wheel_momentum.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/info_banner.hpp"
#include "ui/chrome/quick_bar.hpp"
#include "ui/chrome/revision_banner.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/combine_grid/thumbnail_service.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/comments/comment_composer.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_requests.hpp"
#include "ui/comments/stamp_drag_preview.hpp"
#include "ui/crop/camera_bar.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/document_files/disk_banner.hpp"
#include "ui/editing/added_text_overlay.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/editing/edit_follow_up_record.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/edit_tool_inputs.hpp"
#include "ui/editing/image_overlay.hpp"
#include "ui/editing/object_selection.hpp"
#include "ui/editing/paragraph_backdrop.hpp"
#include "ui/editing/region_editor.hpp"
#include "ui/fill_sign/fill_text_entry.hpp"
#include "ui/forms/field_editor.hpp"
#include "ui/forms/form_fill_overlay.hpp"
#include "ui/links/document_overlays.hpp"
#include "ui/local_ai/assistant_host.hpp"
#include "ui/organize/organize_page_grid.hpp"
#include "ui/page_tools/image_menu_actions.hpp"
#include "ui/page_tools/page_step_table.hpp"
#include "ui/page_tools/page_tool_requests.hpp"
#include "ui/prepare/field_selection.hpp"
#include "ui/prepare/form_tools.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

bool on_screen(const ViewState& view, std::uint64_t page) {
    for (const PageScreenRect& shown : view.page_screen_rects)
        if (shown.page == page) return true;
    return false;
}

// A page another part of the window asked to see comes into view unless it
// shows already.
void take_show_page_request(DocumentTab& tab) {
    const std::optional<std::uint64_t> page = std::exchange(tab.show_page_request, std::nullopt);
    if (!page || *page >= tab.view.page_count || on_screen(tab.view, *page)) return;
    tab.view.scroll_request = ScrollRequest{*page, 0.0f};
    tab.view.current_page = *page;
}

// A new comment waiting to be applied; the Replace text tool's one is a
// replacement.
bool comment_waiting(const DocumentTab& tab) {
    return tab.pending_edit && (tab.pending_edit->as<engine::edits::AddComment>() ||
                                tab.pending_edit->as<engine::edits::ReplaceText>());
}

// Where the requested comment's point lies on the screen, once its page
// was painted this frame.
std::optional<ViewPoint> composer_anchor(const DocumentTab& tab) {
    const auto& request = tool_record<CommentLayerState>(tab).text_request;
    if (!request || request->page >= tab.pages.size()) return std::nullopt;
    if (const PageGeometry* geometry = painted_page_geometry(tab.frame.area, request->page)) {
        const auto x = static_cast<float>(request->point.x);
        const auto y = static_cast<float>(request->point.y);
        const ViewRect at = to_page_fraction(*geometry, tab.pages[request->page], {x, y, x, y});
        return ViewPoint{at.min_x, at.min_y};
    }
    return std::nullopt;
}

FormFillInputs form_fill_inputs(const DocumentTab& tab, const engine::Session* session,
                                bool filling) {
    FormFillInputs inputs;
    if (!session || !session->form_fields) return inputs;
    inputs.fields = *session->form_fields;
    inputs.stale = &tab.caches.stale_field_values;
    inputs.focus = field_being_filled(tab, inputs.fields);
    inputs.filling = filling;
    inputs.highlight = tab.highlight_fields;
    inputs.fill_allowed = fill_allowed(*session);
    return inputs;
}

// Prepare Form reads the page tool's field kind, and its selection
// follows the document's fields.
void begin_prepare_form_frame(PrepareState& state, PageTool tool, const engine::Session* session) {
    state.form_tool = form_tool_of(tool);
    if (session) tidy_field_selection(state, *session->form_fields);
}

// The grid stands in for the pages: the page view's wants of the last frame
// are dropped so that only the grid's thumbnails are rendered.
void show_page_grid_of_tab(DocumentTab& tab, const engine::Session* session) {
    tab.frame.painted = {};
    show_page_grid({tab, session && engine::can_organize_pages(*session)});
    tab.drawn = true;
}

// Frames that come with no result to wake them: the one that gives up a
// job over its time limit, and the one where a page's rendering notice
// turns to "still rendering".
void ask_for_timed_frames(const PageCaches& caches, renderpool::RenderPool& pool,
                          ShellContext& context) {
    if (const auto limit = renderpool::next_time_limit(pool)) {
        const std::chrono::duration<double> left = *limit - std::chrono::steady_clock::now();
        context.request_repaint_after(left.count());
    }
    const double now = context.input_time();
    for (const auto& [page, since] : caches.pending_since)
        if (since + kStillRenderingAfter >= now)
            context.request_repaint_after(since + kStillRenderingAfter - now);
}

// Before the pages are painted, so that a page whose render ended since
// the last frame shows in this frame rather than the next. What was drawn
// earlier in the frame, such as the Pages panel's thumbnails, shows the
// results taken here in the next frame, which is asked for.
void take_finished_renders(const AreaScope& scope, DocumentTab& tab) {
    engine::Session* session = session_of(scope.documents, tab.document_id);
    if (!scope.shell || !session || !session->render_pool) return;
    ShellTextures textures(*scope.shell);
    RenderPoolQueue queue(*session->render_pool);
    if (take_render_results(tab.view, tab.caches, queue, textures, session->file_name))
        scope.shell->request_repaint();
}

}  // namespace

void document_view(const AreaScope& scope, const DocumentViewAreas& areas, std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size()) return;
    changed_on_disk_banner(areas.saves, scope, tab_index);
    show_revision_banner(scope.documents, scope.workspace, tab_index);
    show_info_banner(scope, tab_index);
    DocumentTab& tab = scope.documents.tabs[tab_index];
    if (!scope.requests.dialog || scope.requests.dialog->kind != Dialog::Print)
        drop_print_pictures(tab.caches);
    // The Search tab raises the flag in every frame it shows the search.
    show_find_bar(tab.view, tab.caches.page_texts, std::exchange(tab.search_in_panel, false));
    take_show_page_request(tab);
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    if (tab.page_grid) {
        show_page_grid_of_tab(tab, session);
        return;
    }
    if (session) {
        refresh_view_session(tab, *session);
        take_finished_renders(scope, tab);
    }
    std::vector<SignatureMark> signatures;
    const PageToolInputs tools = page_tool_inputs(scope.workspace, scope.comment_tools,
                                                  areas.in_modal_state(), tab, session, signatures);
    AreaToolInputs area_tools = area_tool_inputs(scope, tab);
    PrepareInputs prepare{tool_record<PrepareState>(tab), session ? session->form_fields : nullptr};
    if (prepare_form_active(scope.workspace)) {
        begin_prepare_form_frame(tool_record<PrepareState>(tab), scope.workspace.page_tool,
                                 session);
        area_tools.prepare = &prepare;
    } else {
        tool_record<PrepareState>(tab).gesture = {};
    }
    std::optional<EditToolInputs> edit_tool;
    if (session && session->document) {
        keep_object_selection(tab, *session, scope.notice);
        area_tools.edit_tool = &edit_tool.emplace(EditToolInputs{tab, *session});
    }
    FormFillInputs form_fill = form_fill_inputs(tab, session, !area_tools.prepare);
    if (!form_fill.fields.empty()) area_tools.form_fill = &form_fill;
    CommentLayerInputs comment_layer = comment_layer_inputs(scope, areas.page_tools, tab);
    const bool comment_was_waiting = comment_waiting(tab);
    page_view_area(tab.view, tab.caches, tab.pages, tab.frame, tools, &area_tools, &comment_layer,
                   page_step_table());
    fill_text_entry(tab, scope.comment_tools.author);
    comment_composer({tool_record<CommentLayerState>(tab), tab.pending_edit, scope.comment_tools,
                      composer_anchor(tab), composer_rotation(tab)});
    // A comment tool is given up after the comment it placed (from a drag or
    // from the composer), unless kept.
    if (scope.workspace.page_tool.kind == PageToolKind::Comment && !comment_was_waiting &&
        comment_waiting(tab))
        tool_record<EditFollowUpRecord>(tab).one_shot_tool = true;
    take_page_overlay_outputs(scope, tab);
    if (std::exchange(tab.frame.area.overlays.copy_requested, false))
        copy_selected_text(scope, tab_index);
    if (std::exchange(tab.frame.area.overlays.ask_local_ai_requested, false))
        ask_local_ai_about_selection(scope.documents, scope.requests.assistant, tab_index);
    // Prepare Form works on the widgets themselves: nothing is filled in.
    if (!area_tools.prepare)
        edit_form_fields(scope.edit_scope(), scope.requests, tab_index, form_fill.under_pointer);
    tab.scroll_offset = tab.frame.scroll;
    tab.drawn = true;
    quick_bar(scope.workspace, tab.view.visible_rect, areas.tool_bar);
    camera_bar(tab, scope.workspace.page_tool.kind == PageToolKind::EnhanceCamera,
               tab.view.visible_rect);
    if (const auto action = image_overlay(scope.documents, scope.workspace, scope.requests,
                                          scope.notice, tab_index))
        carry_out_image_menu_action(scope, areas.page_tools, *action);
    // Last: an applied edit may change the tab.
    const DocumentId document = tab.document_id;
    region_editor_overlay(scope.edit_scope(), tab_index);
    added_text_overlay(scope.edit_scope(), areas.new_text_format, tab_index);
    carry_out_page_tool_requests(scope, areas.page_tools, tab_index);
    carry_out_comment_requests(areas.comment_tools, scope.dialogs.comment_props, scope, document);
}

void drive_page_rendering(const AreaScope& scope, CombineState& combine, CombineGridState& grid,
                          ShellContext& context) {
    ShellTextures textures(context);
    if (const auto repaint = service_combine_thumbnails(
            combine, grid, textures, {combine_view_shown(scope.documents), context.input_time()}))
        *repaint > 0.0 ? context.request_repaint_after(*repaint) : context.request_repaint();
    for (DocumentTab& tab : scope.documents.tabs) {
        if (!tab.drawn) continue;
        tab.drawn = false;
        engine::Session* session = session_of(scope.documents, tab.document_id);
        if (!session || !session->render_pool) continue;
        renderpool::RenderPool& pool = *session->render_pool;
        // Set before this frame's poll, which takes what was stored before.
        if (!renderpool::has_result_waker(pool))
            renderpool::set_result_waker(pool, repaint_from_worker(context.weak_from_this()));
        RenderPoolQueue queue(pool);
        const PagePaintResult& painted = tab.frame.painted;
        const ImTextureID previewed_image = stamp_page_texture(tab);
        for (const auto& [page, wanted] : tab.caches.wanted_pages)
            if (wanted) tab.thumbnail_demand.push_back(page);
        // Pages and thumbnails queued here ask for no frame: their results
        // wake the interface.
        const bool more_to_do = drive_page_rendering(
            tab.view, tab.caches, tab.pages,
            {painted.image_wants, visible_span(painted.visible_pages),
             !painted.visible_pages.empty(), tab.thumbnail_demand, session->file_name},
            queue, textures);
        if (drive_tab_stamp_preview(scope, tab, textures, previewed_image))
            context.request_repaint_after(kStampBackgroundRepaint);
        if (drive_tab_paragraph_backdrop(tab, *session, textures))
            context.request_repaint_after(kBackdropRepaint);
        const bool edge_scrolling = std::exchange(tab.frame.area.repaint_wanted, false);
        if (more_to_do || search_texts_at_hand(tab.view, tab.caches) || edge_scrolling ||
            gliding(tab.view.scroll_momentum))
            context.request_repaint();
        ask_for_timed_frames(tab.caches, pool, context);
    }
}

}  // namespace ts::ui
