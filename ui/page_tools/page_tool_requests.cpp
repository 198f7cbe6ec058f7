/*
 * Hands the page tools their inputs each frame and afterwards acts on what they left in the tab.
 * The builders read the session, the settings and the tab's records, and allow less when there is
 * no session or the permissions are missing. The closing pass takes requests out of the tab with
 * std::exchange, so that a request it has taken is not acted on again in the next frame. Its order
 * matters: whatever writes the tab's pending edit runs before that edit is applied, and dialogs,
 * snapshots, zooming and signing come after it.
 */
#include "ui/page_tools/page_tool_requests.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <utility>

#include "base/log.hpp"
#include "engine/derived_documents.hpp"
#include "engine/permission_queries.hpp"
#include "engine/picture_stamp_drag.hpp"
#include "engine/web_links.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/view_requests.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/canvas/zoom.hpp"
#include "ui/chrome/zoom_steps.hpp"
#include "ui/command_rules/session_queries.hpp"
#include "ui/comments/attach_file.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/comments_panel_state.hpp"
#include "ui/comments/stamp_drag_preview.hpp"
#include "ui/comments/text_markups.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/crop/camera_cleanup_record.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/dialogs/page_choice_dialogs.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/camera_cleanup.hpp"
#include "ui/editing/edit_follow_up_record.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/fill_sign/fill_sign_cursor.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_tool.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/sign_ui/signature_capture_area.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/zoom_snap/zoom_snap.hpp"

namespace ts::ui {

namespace {

// Both sides must reach this: 2 by 2 is copied, while 50 by 1.9 is dropped without a notice.
constexpr float kMinSnapshotSide = 2.0f;  // page points

// Snapshot and marquee zoom share `area_result`, and the active tool decides which of them takes
// it. With another tool active the result stays where it is.
void take_snapshot_area(const AreaScope& scope, const PageToolAreas& areas, std::size_t tab_index) {
    DocumentTab& tab = scope.documents.tabs[tab_index];
    if (scope.workspace.page_tool != PageTool::Snapshot || !tab.page_tools.area_result) return;
    // Emptied before the size is tested, so a drag that is too small is used up as well and does
    // not come back in the next frame.
    const AreaResult area = *std::exchange(tab.page_tools.area_result, std::nullopt);
    const ViewRect& r = area.page_units;
    // Written as a negated "large enough" so that a side that is not a number also ends here;
    // `width() < kMinSnapshotSide` would let it through.
    if (!(r.width() >= kMinSnapshotSide && r.height() >= kMinSnapshotSide)) return;
    const auto copied = copy_snapshot_to_clipboard(
        scope.documents, areas.snapshots, areas.retired_render_threads, scope.shell.get(),
        tab_index, area.page, {r.min_x, r.min_y, r.max_x, r.max_y});
    std::string notice =
        copied ? fill_placeholders(
                     tr("The selected area has been copied ({w} × {h} pixels)"),
                     {{"w", fmt::to_string(copied->width)}, {"h", fmt::to_string(copied->height)}})
               : fill_placeholders(tr("Couldn't take the snapshot: {e}"), {{"e", copied.error()}});
    // Logged first, because the next line moves the text away.
    base::logf(base::LogLevel::info, "tessolan::snapshot", "{}", notice);
    set_notice_text(scope.notice, std::move(notice));
}

// A marquee zooms to its rectangle; a click (or a sliver) zooms in one
// step about the point.
void take_marquee_area(const AreaScope& scope, DocumentTab& tab) {
    // The tool is tested before anything is taken, so a result meant for the snapshot tool is
    // still there. Unlike the snapshot, which works in page units, this uses the rectangle on the
    // screen, because it changes the view.
    if (scope.workspace.page_tool != PageTool::MarqueeZoom || !tab.page_tools.area_result) return;
    const ViewRect area = std::exchange(tab.page_tools.area_result, std::nullopt)->screen;
    constexpr float kMinMarqueeSide = 3.0f;  // screen points
    // Both sides count: 40 by 30 zooms to the area, while 40 by 2 is a sliver and is treated as a
    // click.
    if (area.width() >= kMinMarqueeSide && area.height() >= kMinMarqueeSide) {
        zoom_to_area(tab.view, area);
    } else if (const auto zoom = next_zoom_preset(tab.view.zoom, true)) {
        // The centre stands for the clicked point. Where there is no further preset the zoom stays
        // as it is, though the result has been used up.
        set_zoom_at(tab.view, *zoom, area.centre());
    }
}

// The rectangle drawn after "sign.digital" or "sign.certify" starts signing
// into it.
void take_sign_area(const AreaScope& scope, const PageToolAreas& areas, DocumentTab& tab) {
    // Taken before the tool is tested, the other way round from `area_result`: a rectangle left
    // when the tool has changed is thrown away and cannot start signing later.
    std::optional<SignArea> area = std::exchange(tab.page_tools.sign_area, std::nullopt);
    if (!area || scope.workspace.page_tool.kind != PageToolKind::Sign) return;
    // The rectangle is the placement and no existing field is named, hence the nullopt. The
    // signature panel makes the opposite call, with a field and no placement. The last argument is
    // true for certifying, which is sub 1 of the Sign tool.
    start_signing(areas.sign, scope, area->page,
                  SignaturePlacement{SignaturePlacement::Rectangle{area->rect}}, std::nullopt,
                  scope.workspace.page_tool.sub == 1);
}

// A marked area becomes redaction marks, or a highlight for the highlight
// tool; it replaces an edit not applied yet.
void take_marked_area(const AreaScope& scope, const PageToolAreas& areas, DocumentTab& tab) {
    // Taken whichever tool is active; with a tool other than redaction or highlight the area is
    // dropped. The result goes into the pending edit, so this has to run before that edit is
    // applied.
    std::optional<MarkedArea> area = std::exchange(tab.page_tools.marked_area, std::nullopt);
    if (!area) return;
    if (scope.workspace.page_tool.kind == PageToolKind::Redact)
        tab.pending_edit = redaction_overlay_text(
            areas.redaction, area->page, std::move(area->quads), scope.comment_tools.author);
    else if (scope.workspace.page_tool ==
             comment_page_tool(static_cast<std::uint8_t>(CommentKind::Highlight))) {
        tab.pending_edit = text_markup_edit(area->page, std::move(area->quads),
                                            CommentKind::Highlight, scope.comment_tools);
        // Set for the highlight alone; a redaction leaves the flag as it was.
        tool_record<EditFollowUpRecord>(tab).one_shot_tool = true;
    }
}

// "Duplicate…" of the page menu and a double click on a widget.
void take_prepare_form_requests(const AreaScope& scope, DocumentTab& tab) {
    // The two requests are independent. If both are present, the duplicate dialog's is handled
    // first.
    if (auto name = std::exchange(tool_record<PrepareState>(tab).duplicate_request, std::nullopt))
        open_duplicate_field(scope.documents, scope.dialogs, scope.requests, *name);
    if (auto widget =
            std::exchange(tool_record<PrepareState>(tab).properties_request, std::nullopt))
        open_field_properties(scope.documents, scope.dialogs, scope.requests, scope.notice,
                              widget->field, widget->widget);
}

}  // namespace

// Built anew for each frame. The result can hold a pointer into the user's custom stamps, so it
// must not be kept beyond a change to that list.
AreaToolInputs area_tool_inputs(const AreaScope& scope, DocumentTab& tab) {
    AreaToolInputs inputs{tab.page_tools, tab.pending_edit};
    // A cleaned page shows no corner handles: its bar takes the choices.
    const bool cleaning = tool_record<CameraCleanup>(tab).mode != kCleanupOff;
    inputs.tool = cleaning ? PageTool::Select : scope.workspace.page_tool;
    engine::Session* session = session_of(scope.documents, tab.document_id);
    // The order of the tests guards the dereferences: no session or no loaded document gives false
    // before the permissions are asked. This one answer switches placement, cropping and modifying
    // together.
    const bool changeable = session && session->document && session_has_full_permissions(*session);
    inputs.placement_enabled = changeable;
    inputs.crop_allowed = changeable;
    inputs.modify_allowed = changeable;
    const PageToolKind kind = inputs.tool.kind;
    // `changeable` also proves that `session` is not null here. The kind is the substituted one,
    // so a page being cleaned counts as Select and gets its links too.
    if (changeable && (kind == PageToolKind::Link || kind == PageToolKind::Select))
        inputs.page_links = engine::session_links(*session);
    inputs.author = scope.comment_tools.author;
    // "By {author} at {time}, {date}" under a dynamic stamp, at the minute it
    // is placed.
    if (scope.workspace.page_tool.kind == PageToolKind::Stamp)
        inputs.stamp_name_line =
            engine::format_local_datetime(scope.documents.engine, inputs.author);
    // A stamp index left behind by a deleted stamp places nothing.
    if (scope.workspace.page_tool.kind == PageToolKind::CustomStamp &&
        scope.workspace.page_tool.index < scope.user_settings.custom_stamps.size())
        inputs.custom_stamp = &scope.user_settings.custom_stamps[scope.workspace.page_tool.index];
    // Without a session the tool and the author are still filled in, while the three permissions
    // are false and no links are read.
    return inputs;
}

// Several inputs are addresses of records in the scope and the tab, so both must outlive the
// result and stay in place while it is used.
CommentLayerInputs comment_layer_inputs(const AreaScope& scope, const PageToolAreas& areas,
                                        DocumentTab& tab) {
    CommentLayerInputs inputs{tool_record<CommentLayerState>(tab), tab.comment_reading,
                              tab.comment_selection.selected, tab.comment_selection.reveal_selected,
                              tab.pending_edit};
    // The workspace's own tool, without the switch to Select that area_tool_inputs makes during a
    // camera cleanup.
    inputs.tool = scope.workspace.page_tool;
    inputs.tools = &scope.comment_tools;
    inputs.links = tab.view_session.link_areas;
    inputs.stamp_preview = &tool_record<CommentTabRecord>(tab).stamp_preview;
    inputs.fill_sign_picture =
        placed_picture_cursor(areas.fill_sign, scope.user_settings.signature,
                              scope.user_settings.initials, scope.workspace.page_tool);
    inputs.measure = &tool_record<CommentTabRecord>(tab).measure;
    inputs.units = scope.settings.units;
    inputs.redact_preview = redact_hover_colour(areas.redaction);
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    inputs.session = session;
    // Stands before the null test on purpose: the records are refreshed for a missing session as
    // well, so the call must accept null.
    refresh_comment_records(tab.comment_reading, session);
    // Everything below dereferences the session. Without one, those inputs keep their defaults.
    if (!session) return inputs;
    // Asks about adding comments, where area_tool_inputs asks for full permissions, so the two
    // answers need not agree.
    inputs.editing_allowed = session->document && engine::can_add_comments(*session);
    // The stamp preview takes its `suspended` from the same option; keep the two alike, or a
    // preview could show over hidden comments.
    inputs.suspended = session->render_options.hide_comments;
    inputs.attachments = session->structure.inspected.attachments;
    inputs.attachment_request = &tool_record<CommentTabRecord>(tab).attachment_request;
    inputs.properties_request = &tool_record<CommentsPanelState>(tab).properties_request;
    return inputs;
}

// Null has three causes: no stamp is previewed, its page has no image, or that image is stale. A
// stale image counts as none, so that the preview is not let go for a picture of the page from
// before the change.
ImTextureID stamp_page_texture(const DocumentTab& tab) {
    const StampDragPreview& preview = tool_record<CommentTabRecord>(tab).stamp_preview;
    if (!preview.key) return nullptr;
    const auto image = tab.caches.page_images.find(preview.key->page);
    if (image == tab.caches.page_images.end() || image->second.stale) return nullptr;
    return image->second.texture;
}

bool drive_tab_stamp_preview(const AreaScope& scope, DocumentTab& tab, TextureStore& textures,
                             ImTextureID image_before) {
    StampDragPreview& preview = tool_record<CommentTabRecord>(tab).stamp_preview;
    // Only a texture other than `image_before` counts as new. If it was null and is now A, the
    // page's image has arrived and the preview is told; if it was A and still is, nothing happens.
    // A texture that is not null also proves that `preview.key` is set, which the next line relies
    // on.
    if (const ImTextureID image = stamp_page_texture(tab); image && image != image_before)
        stamp_preview_page_image(preview, preview.key->page);
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    StampPreviewInputs in;
    in.tool = scope.workspace.page_tool;
    in.selected = tab.comment_selection.selected;
    in.records = tab.comment_reading.records;
    in.pages = tab.pages;
    in.render_scale = render_scale(tab.view.zoom, ImGui::GetIO().DisplayFramebufferScale.y);
    if (session) {
        in.edit_counter = session->edit_count;
        in.suspended = session->render_options.hide_comments;
    } else {
        // `source` dereferences the session, so it must not be called without one. Clearing the
        // selection leaves no stamp to prepare.
        in.selected.reset();
    }
    // The worker takes copies: the session goes on changing meanwhile.
    const auto source = [session](std::uint64_t page, std::uint64_t index) -> StampPreparation {
        // The outer lambda reads the session; the returned one keeps the document, options, page
        // and index by value and no pointer to the session. Capturing `session` in the inner one
        // would tie the worker to an object that goes on changing.
        return [document = session->document, options = session->render_options, page,
                index]() -> std::optional<engine::PictureStampDrag> {
            auto drag = engine::begin_picture_stamp_drag(document, options, page, index);
            // Why a drag could not be prepared is not shown: the stamp then
            // drags as a frame.
            if (!drag) return std::nullopt;
            return std::move(*drag);
        };
    };
    return drive_stamp_preview(preview, in, source, textures);
}

void carry_out_page_tool_requests(const AreaScope& scope, const PageToolAreas& areas,
                                  std::size_t tab_index) {
    // An index beyond the last tab is ignored, which also covers an empty list.
    if (tab_index >= scope.documents.tabs.size()) return;
    DocumentTab& tab = scope.documents.tabs[tab_index];
    // Only a flag is raised here; the dialog itself is opened elsewhere, for the page made
    // current.
    if (auto page = std::exchange(tab.page_tools.page_boxes_request, std::nullopt)) {
        tab.view.current_page = *page;
        tab.page_tools.open_page_boxes_dialog = true;
    }
    // Must stay ahead of apply_pending_edit, since it may write the edit that is applied below;
    // later, the mark would wait for another pass.
    take_marked_area(scope, areas, tab);
    if (auto at = std::exchange(tool_record<CommentLayerState>(tab).fill_sign_at, std::nullopt))
        place_fill_sign_item(areas.fill_sign, scope, tab, at->first, at->second);
    if (auto at = std::exchange(tool_record<CommentLayerState>(tab).attach_at, std::nullopt))
        attach_file_comment(scope.transfers, scope.notice, scope.shell, scope.documents, at->first,
                            at->second);
    // The stamp preview follows the edit that moved its stamp.
    const std::optional<engine::DocumentEdit> seen =
        tool_record<CommentTabRecord>(tab).stamp_preview.key ? tab.pending_edit : std::nullopt;
    // `seen` is copied before this call because applying can empty `tab.pending_edit`. From here
    // on the tab is looked up by index again, so the code does not rely on a reference taken
    // before the edit.
    const bool applied = apply_pending_edit(scope.edit_scope(), tab_index);
    // A refused new field selects nothing.
    if (!applied)
        tool_record<PrepareState>(scope.documents.tabs[tab_index]).pending_field_count.reset();
    // The preview follows only if the edit was applied, a preview was held with an edit waiting
    // beforehand, and nothing is pending now.
    if (applied && seen && !scope.documents.tabs[tab_index].pending_edit) {
        DocumentTab& edited = scope.documents.tabs[tab_index];
        if (const engine::Session* session = session_of(scope.documents, edited.document_id))
            stamp_preview_after_edit(tool_record<CommentTabRecord>(edited).stamp_preview, *seen,
                                     session->edit_count);
    }
    // After the edit, so the field dialogs open on the document as it now stands.
    take_prepare_form_requests(scope, scope.documents.tabs[tab_index]);
    take_snapshot_area(scope, areas, tab_index);
    // At most one of this and the snapshot finds work, as each insists on its own tool.
    take_marquee_area(scope, scope.documents.tabs[tab_index]);
    take_sign_area(scope, areas, scope.documents.tabs[tab_index]);
    take_link_tool_requests(scope.documents, scope.dialogs.property_dialogs.link_props,
                            scope.requests, scope.notice,
                            scope.documents.tabs[tab_index].page_tools.links);
}

}  // namespace ts::ui
