#include "ui/app/dialog_outcome_step.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "engine/session_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/area_records.hpp"
#include "ui/document_files/new_documents.hpp"
#include "ui/export_ui/export_tool.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/dialogs/document_js_dialog.hpp"
#include "ui/dialogs/header_footer_dialog.hpp"
#include "ui/dialogs/marks_dialog.hpp"
#include "ui/comments/comment_summary.hpp"
#include "ui/compare_ui/compare_tool.hpp"
#include "ui/dialogs/pdfa_dialog.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/dialogs/redaction_steps.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/files/export_names.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/organize/extract_pages.hpp"
#include "ui/organize/rotate_pages.hpp"
#include "ui/organize/split_files.hpp"
#include "ui/redact_ui/applied_notice.hpp"
#include "ui/redact_ui/redaction_geometry.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

template <class T>
std::optional<T> take(std::optional<T>& slot) {
    return std::exchange(slot, std::nullopt);
}

void export_outcome(App& app, std::uint8_t format) {
    if (!commit_pending_text_edit(edit_scope(app))) return;
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || !check_copy_allowed(app.documents, app.notice, tab->document_id)) return;
    const engine::Session* session = session_of(app.documents, tab->document_id);
    if (!session) return;
    ExportRequest request =
        export_request(*session, app.dialogs.dialog_states.export_settings,
                       static_cast<ExportKind>(std::min<std::uint8_t>(format, 2)));
    FileDialogRequest folder{FileDialogKind::PickFolder, {}};
    folder.options.title = std::string(tr("Choose a folder for the exported files"));
    start_file_dialog(app.transfers, app.notice, app.gui_context, std::move(folder), {},
                      [&app, request](const AreaScope&, const std::vector<std::string>& paths) {
                          start_export_in_chosen_folder(export_scope(app), request, paths);
                      });
}

void images_outcome(App& app, bool confirmed, DialogKind shown) {
    ImagesToPdfDialog& dialog = app.dialogs.tool_dialogs.images_to_pdf;
    if (confirmed) {
        std::optional<std::vector<ChosenFile>> files = take(dialog.image_files);
        if (!files) return;
        run_create_pdf_from_images(area_scope(app), std::move(*files), images_fixed_dpi(dialog));
        return;
    }
    // A cancelled dialog forgets its images.
    if (shown.kind == Dialog::CreateImages && app.requests.dialog != shown)
        dialog.image_files.reset();
}

void close_decision(App& app, const DialogOutcome& outcome, bool close_test) {
    const bool protect_command = outcome.command_id && outcome.command_id->starts_with("protect.");
    if (protect_command || close_test || outcome.close_requested) {
        app.requests.dialog.reset();
        // The states that live only while their dialog is open.
        drop_properties_buffers(app.dialogs.property_dialogs);
        app.dialogs.property_dialogs.bulk_field_props.reset();
        app.dialogs.property_dialogs.field_props.reset();
        app.dialogs.property_dialogs.link_props.reset();
    } else {
        app.requests.dialog = outcome.kind_after;
    }
}

}  // namespace

void apply_dialog_outcome(App& app, DialogOutcome& outcome, bool close_test) {
    if (!app.requests.dialog) return;
    const DialogKind shown = *app.requests.dialog;
    if (std::exchange(app.dialogs.tool_dialogs.summary_confirmed, false))
        create_comment_summary(app.comment_summary_runs, area_scope(app),
                               app.dialogs.tool_dialogs.summary_sort);
    if (std::exchange(app.dialogs.dialog_states.extract.confirmed, false))
        run_extract_pages(app.organize.extract_runs, area_scope(app),
                          app.dialogs.dialog_states.extract);
    if (std::exchange(app.dialogs.dialog_states.rotate_pages.confirmed, false))
        apply_page_subset_choice(area_scope(app), app.dialogs.dialog_states.rotate_pages);
    if (std::exchange(app.dialogs.dialog_states.export_settings.confirmed, false) &&
        shown.kind == Dialog::Export)
        export_outcome(app, shown.payload);
    if (auto split = take(app.dialogs.dialog_states.split.request))
        run_split(app.organize.split_runs, area_scope(app), *split);
    with_area_dialog(app, shown.kind, [&](const auto& entry, auto&& area) {
        if (entry.before_close) entry.before_close(area, area_scope(app), outcome);
    });
    close_decision(app, outcome, close_test);
    if (outcome.command_id) invoke_command(app, *outcome.command_id);
    with_area_dialog(app, shown.kind, [&](const auto& entry, auto&& area) {
        if (entry.after_close) entry.after_close(area, area_scope(app));
    });
    images_outcome(app, std::exchange(app.dialogs.tool_dialogs.images_to_pdf.confirmed, false),
                   shown);
}

}  // namespace ts::ui
