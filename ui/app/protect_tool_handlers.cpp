// The handlers of the recognition, accessibility, script, standards and
// comparison commands.
#include <array>

#include "engine/camera.hpp"
#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/a11y_ui/tag_commands.hpp"
#include "ui/actions_ui/action_wizard_dialog.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/app/app.hpp"
#include "ui/app/tool_handlers.hpp"
#include "ui/canvas/camera_corners.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/dialogs/hidden_info_dialog.hpp"
#include "ui/dialogs/pdfa_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

template <Dialog Kind, std::uint8_t Payload = 0>
bool open_dialog(App& app, const TargetPages&) {
    app.requests.dialog = DialogKind{Kind, Payload};
    return true;
}

template <void (*Operation)(const AccessibilityScope&)>
bool checker_command(App& app, const TargetPages&) {
    Operation(accessibility_scope(app));
    return true;
}

// ---- Recognition, accessibility and other tools ----

bool recognize_batch(App& app, const TargetPages&) {
    pick_files_for_purpose(app.transfers, app.notice, app.gui_context, app.documents,
                           static_cast<std::uint8_t>(FilePickPurpose::RecognizeFiles), true);
    return true;
}

bool enhance_camera(App& app, const TargetPages&) {
    app.workspace.page_tool = PageTool::EnhanceCamera;
    DocumentTab* tab = active_document_tab(app.documents);
    if (tab && active_session(app.documents) && tab->view.current_page < tab->pages.size()) {
        const std::uint64_t current = tab->view.current_page;
        const PageInfo& page = tab->pages[current];
        // Unplaced corners are set 5 % inside the page by the tool itself.
        CameraCorners& handles = tab->page_tools.camera_corners;
        handles = CameraCorners{CameraCorners::Unplaced, 0, current, {}};
        if (const auto corners =
                engine::detect_camera_corners(app.documents.engine, tab->document_id, current)) {
            CornerPoints found;
            for (std::size_t i = 0; i < found.size(); ++i)
                found[i] = {static_cast<float>((*corners)[i].x),
                            static_cast<float>((*corners)[i].y)};
            const CornerPoints in_page =
                camera_corners_to_view(found, page, page.width, page.height);
            handles.phase = CameraCorners::Idle;
            for (std::size_t i = 0; i < in_page.size(); ++i)
                handles.corners[i] = {in_page[i][0], in_page[i][1]};
        }
    }
    set_status_message(app.notice,
                       "Drag the corners onto the document's edges, then choose Enhance page.", {});
    return true;
}

bool accessibility_check(App& app, const TargetPages&) {
    if (app.panels.accessibility.choices.checker_show_options) {
        app.requests.dialog = DialogKind{Dialog::AccessibilityOptions, 0};
    } else {
        run_accessibility_check(accessibility_scope(app));
    }
    return true;
}

bool autotag(App& app, const TargetPages&) {
    if (apply_edit(edit_scope(app), engine::edits::AutoTagText{}))
        show_side_panel(app.workspace, kTagsPanel);
    return true;
}

bool alt_text(App& app, const TargetPages&) {
    add_alternate_text(app.documents, app.dialogs.property_dialogs, app.requests);
    return true;
}

bool tag_form_fields(App& app, const TargetPages&) {
    tag_form_fields_command(edit_scope(app));
    return true;
}

bool tags(App& app, const TargetPages&) {
    show_side_panel(app.workspace, kTagsPanel);
    return true;
}

bool document_scripts(App& app, const TargetPages&) {
    app.dialogs.tool_dialogs.document_js.name.clear();
    app.dialogs.tool_dialogs.document_js.source.clear();
    app.requests.dialog = DialogKind{Dialog::DocumentJs, 0};
    return true;
}

bool pdfa(App& app, const TargetPages&) {
    forget_pdfa_findings(app.dialogs.tool_dialogs.pdfa);
    app.requests.dialog = DialogKind{Dialog::PdfA, 0};
    return true;
}

constexpr auto kHandlers = std::to_array<Handler>({
    {"ocr.recognize", open_dialog<Dialog::RecognizeText>},
    {"ocr.recognize_batch", recognize_batch},
    {"ocr.enhance_camera", enhance_camera},
    {"a11y.check", accessibility_check},
    {"a11y.find_untagged", checker_command<find_untagged_content>},
    {"a11y.autotag", autotag},
    {"a11y.report", checker_command<open_accessibility_report>},
    {"a11y.reading_options", open_dialog<Dialog::Properties, 4>},
    {"a11y.alt_text", alt_text},
    {"a11y.autotag_fields", tag_form_fields},
    {"a11y.tags", tags},
    {"tools.js_console", open_dialog<Dialog::JsConsole>},
    {"tools.document_js", document_scripts},
    {"standards.pdfa", pdfa},
    {"doc.compare", open_dialog<Dialog::CompareFiles>},
});

}  // namespace

std::span<const Handler> protect_tool_handlers() { return kHandlers; }

}  // namespace ts::ui
