#include "ui/app/dialog_outcome_step.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "engine/session_queries.hpp"
#include "ui/a11y_ui/checker_actions.hpp"
#include "ui/app/accessibility_host.hpp"
#include "ui/app/app.hpp"
#include "ui/app/area_records.hpp"
#include "ui/app/closing.hpp"
#include "ui/app/comment_summary.hpp"
#include "ui/files/earlier_versions.hpp"
#include "ui/app/new_documents.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/app/property_outcome_step.hpp"
#include "ui/app/recognition_scopes.hpp"
#include "ui/app/saving.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/dialogs/document_js_dialog.hpp"
#include "ui/dialogs/header_footer_dialog.hpp"
#include "ui/dialogs/marks_dialog.hpp"
#include "ui/app/compare_tool.hpp"
#include "ui/dialogs/pdfa_dialog.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/dialogs/property_outcomes.hpp"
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
#include "ui/recovery/recovery_app.hpp"
#include "ui/redact_ui/applied_notice.hpp"
#include "ui/redact_ui/page_geometry.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/app/redaction_steps.hpp"
#include "ui/print_ui/print_jobs.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

template <class T>
std::optional<T> take(std::optional<T>& slot) {
    return std::exchange(slot, std::nullopt);
}

void replace_pages_outcome(App& app) {
    const std::optional<ReplacePagesState> record = take(app.dialogs.tool_dialogs.replace_pages);
    if (!record) return;
    if (!binding_passes(app.documents, record->binding)) {
        set_status_message(app.notice, kDocumentChangedNotice, {});
        return;
    }
    engine::edits::ReplacePages edit;
    // A dialog opened without a selection shows (and so replaces) its range.
    if (record->replace_range_edited || record->target_pages.empty()) {
        for (std::uint64_t page = record->replace_from; page >= 1 && page <= record->replace_to;
             ++page)
            edit.pages.push_back(page - 1);
    } else {
        edit.pages = record->target_pages;
    }
    const std::uint64_t first = record->replace_start > 0 ? record->replace_start - 1 : 0;
    for (std::uint64_t i = 0; i < edit.pages.size(); ++i) edit.source_pages.push_back(first + i);
    edit.source_name = record->replacement_name;
    edit.source = record->replacement;
    apply_edit(edit_scope(app), std::move(edit));
}

void plural_notice(App& app, std::string_view one, std::string_view many, std::uint64_t n) {
    if (n == 1) return set_status_message(app.notice, one, {});
    set_notice_text(app.notice, fill_placeholders(tr(many), {{"n", fmt::to_string(n)}}));
}

void apply_redactions_outcome(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = tab ? session_of(app.documents, tab->document_id) : nullptr;
    const std::uint64_t marks = session ? engine::count_redaction_marks(*session) : 0;
    // Nothing to apply: an empty edit would still be an undo step and a
    // claim that something was redacted.
    if (marks == 0) {
        set_status_message(app.notice, "There are no redaction marks to apply", {});
        return;
    }
    // Said once the edit has landed: only then is it known what went whole.
    apply_edit(edit_scope(app), engine::edits::ApplyRedactions{},
               [document = tab->document_id, marks](const EditScope& landed) {
                   const engine::Session* applied = session_of(landed.documents, document);
                   if (applied == nullptr) return;
                   set_notice_text(landed.notice,
                                   redactions_applied_notice(marks, applied->removed_whole));
               });
}

void remove_hidden_outcome(App& app) {
    HiddenRemoval removal = hidden_information_removal(app.dialogs.tool_dialogs.hidden_items);
    if (!apply_edit(edit_scope(app), std::move(removal.edit))) return;
    plural_notice(app, "Removed 1 hidden item. Save to remove them from the file.",
                  "Removed {n} hidden items. Save to remove them from the file.", removal.total);
}

void confirmed_kind_outcome(App& app, DialogKind kind) {
    switch (kind.kind) {
        case Dialog::RedactPages:
            return mark_pages_dialog_ui(app);
        case Dialog::RedactSearch:
            return redaction_search_dialog_ui(app);
        case Dialog::RedactApply:
            return apply_redactions_outcome(app);
        case Dialog::RemoveHidden:
            return remove_hidden_outcome(app);
        case Dialog::Sanitize:
            if (apply_edit(edit_scope(app), engine::edits::SanitizeDocument{}))
                set_status_message(
                    app.notice,
                    "Document sanitized. Save to finish: saving rewrites the whole file.", {});
            return;
        default:
            return;
    }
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

// Header & footer (0), watermark (1) or background (2) from the marks
// settings, over the marks' page range.
void marks_outcome(App& app, std::uint8_t kind) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const MarksDialogState& marks = app.dialogs.tool_dialogs.marks;
    const engine::Session* session = session_of(app.documents, tab->document_id);
    const std::uint64_t page_count = session ? session_pages(*session).size() : 0;
    engine::Pages pages = pages_in_range_subset(marks.pages, page_count);
    const std::optional<engine::PictureSource> picture = placed_mark_source(marks);
    if (kind == 0) {
        apply_edit(edit_scope(app), header_footer_edit(marks, page_count));
    } else if (kind == 1) {
        apply_edit(edit_scope(app), engine::edits::AddWatermark{std::move(pages), marks.watermark,
                                                                picture, marks.update});
    } else if (kind == 2) {
        apply_edit(edit_scope(app), engine::edits::AddBackground{std::move(pages), picture,
                                                                 marks.background, marks.update});
    }
}

void page_boxes_outcome(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    PageBoxesDialogState& boxes = app.dialogs.dialog_states.page_boxes;
    const engine::Session* session = session_of(app.documents, tab->document_id);
    const std::uint64_t page_count = session ? session_pages(*session).size() : 0;
    engine::edits::SetPageBoxes edit;
    constexpr std::array kChoices = {PageChoice::Kind::All, PageChoice::Kind::Current,
                                     PageChoice::Kind::Range};
    const PageChoice choice{kChoices[std::min<std::size_t>(boxes.boxes_pages, 2)],
                            boxes.boxes_from, boxes.boxes_to};
    edit.pages = selected_page_indices(choice, tab->view.current_page, page_count);
    // An empty range changes nothing (an edit without pages would mean all).
    if (edit.pages.empty()) return;
    edit.box = static_cast<organize::BoxKind>(std::min<std::uint8_t>(boxes.boxes_kind, 4));
    const bool zero = std::ranges::all_of(boxes.boxes_margins, [](double m) { return m == 0.0; });
    // No margins take the box away, except the media box, which every page
    // must keep.
    if (zero && edit.box != organize::BoxKind::MediaBox) {
        edit.change.kind = organize::BoxChange::Kind::Remove;
    } else {
        edit.change.kind = organize::BoxChange::Kind::Margins;
        edit.change.values = boxes.boxes_margins;
    }
    apply_edit(edit_scope(app), std::move(edit));
    boxes.boxes_loaded_kind = 5;
}

void images_outcome(App& app, bool confirmed, DialogKind shown) {
    ImagesToPdfDialog& dialog = app.dialogs.tool_dialogs.images_to_pdf;
    if (confirmed) {
        std::optional<std::vector<ChosenFile>> files = take(dialog.image_files);
        if (!files) return;
        run_create_pdf_from_images(app, app.documents.engine, app.notice, std::move(*files),
                                   images_fixed_dpi(dialog));
        return;
    }
    // A cancelled dialog forgets its images.
    if (shown.kind == Dialog::CreateImages && app.requests.dialog != shown)
        dialog.image_files.reset();
}

void close_decision(App& app, const DialogOutcome& outcome, bool close_test) {
    const bool protect_command = outcome.command_id && outcome.command_id->starts_with("protect.");
    if (protect_command || outcome.revision_to_open || close_test || outcome.close_requested) {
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

// "Delete" empties the name and the text as it asks for the edit, whether
// the engine takes it or not; a saved script keeps them.
void apply_document_js_edit(App& app, engine::edits::SetDocumentJavaScript edit) {
    if (!edit.script) {
        DocumentJsState& state = app.dialogs.tool_dialogs.document_js;
        state.name.clear();
        state.source.clear();
    }
    apply_edit(edit_scope(app), std::move(edit));
}

// The verdict is the converted document's: its check starts once the edit
// has landed, and a refused or cancelled conversion has none.
void convert_to_pdfa(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    PdfaDialogState& state = app.dialogs.tool_dialogs.pdfa;
    apply_edit(edit_scope(app), engine::edits::SaveAsPdfA{state.level == 1},
               [&state, document = tab->document_id,
                synchronous = app.synchronous_work](const EditScope& landed) {
                   const DocumentTab* shown = active_document_tab(landed.documents);
                   if (!shown || shown->document_id != document) return;
                   verify_pdfa(landed.documents, state,
                               {landed.notice, repaint_from_worker(landed.shell), synchronous},
                               true);
               });
}

}  // namespace

void apply_recovery_choice(App& app, RecoveryChoice choice) {
    std::vector<std::string> keys;
    for (const RecoveryMeta& meta : app.recovery.candidates) keys.push_back(meta.key);
    if (choice == RecoveryChoice::Recover) {
        recover_chosen_documents(area_scope(app), keys);
    } else {
        discard_all_recovery_snapshots(app.recovery, keys);
    }
}

void save_pending_anyway(App& app) {
    std::optional<PendingSave> pending = take(app.requests.pending_save);
    if (!pending) return;
    save_tab(app, pending->document, pending->path, pending->save_as, std::move(pending->on_saved),
             pending->signed_layout);
}

void save_pending_elsewhere(App& app) {
    std::optional<PendingSave> pending = take(app.requests.pending_save);
    if (!pending || !tab_of_document(app.documents, pending->document)) return;
    if (!commit_pending_edits(edit_scope(app), pending->document) ||
        !session_of(app.documents, pending->document))
        return;
    save_to_chosen_path(app, pending->document, true, std::move(pending->on_saved));
}

void apply_dialog_outcome(App& app, DialogOutcome& outcome, bool close_test) {
    if (!app.requests.dialog) return;
    const DialogKind shown = *app.requests.dialog;
    if (outcome.recovery_choice) apply_recovery_choice(app, *outcome.recovery_choice);
    if (outcome.replace_confirmed) replace_pages_outcome(app);
    if (outcome.print_confirmed && !start_printing(print_scope(app))) outcome.close_requested = false;
    if (outcome.revert_confirmed) revert_to_saved(app);
    if (outcome.save_over_confirmed) save_pending_anyway(app);
    if (outcome.save_as_confirmed) save_pending_elsewhere(app);
    // Cancel, Escape or a click beside it: the save and what waited for it
    // are dropped.
    if (shown.kind == Dialog::OverwriteChanged && (close_test || outcome.close_requested))
        app.requests.pending_save.reset();
    // OK or Cancel; Escape and a click beside the window keep the changes
    // made so far, and the backup until the next opening replaces it.
    if (shown.kind == Dialog::RedactProps && outcome.close_requested)
        close_redaction_properties(app, outcome.redact_props_confirmed);
    if (outcome.summarize_confirmed) create_comment_summary(app);
    if (auto edit = take(outcome.duplicate_field_edit)) {
        app.dialogs.property_dialogs.duplicate_field.name.reset();
        apply_edit(edit_scope(app), std::move(*edit));
    }
    if (outcome.extract_confirmed)
        run_extract_pages(app.organize.extract_runs, area_scope(app),
                          app.dialogs.dialog_states.extract);
    if (auto edit = take(outcome.link_edit)) {
        apply_edit(edit_scope(app), std::move(*edit));
        app.dialogs.property_dialogs.link_props.reset();
    }
    if (auto edit = take(outcome.document_js_edit)) apply_document_js_edit(app, std::move(*edit));
    if (outcome.pdfa_convert_confirmed) convert_to_pdfa(app);
    if (outcome.rotate_confirmed)
        apply_page_subset_choice(area_scope(app), app.dialogs.dialog_states.rotate_pages);
    if (outcome.word_list_import)
        pick_files_for_purpose(app.transfers, app.notice, app.gui_context, app.documents,
                               static_cast<std::uint8_t>(FilePickPurpose::LoadWordList), false);
    if (outcome.confirmed_kind) confirmed_kind_outcome(app, *outcome.confirmed_kind);
    if (outcome.bulk_field_props_confirmed) apply_shared_field_properties_outcome(app, outcome);
    if (outcome.field_props_confirmed) apply_field_properties_outcome(app);
    if (outcome.comment_props_confirmed) apply_comment_properties_outcome(app);
    if (shown.kind == Dialog::Export && outcome.export_confirmed) {
        export_outcome(app, shown.payload);
    } else if (outcome.marks_confirmed && shown.kind == Dialog::Marks &&
               active_document_tab(app.documents)) {
        marks_outcome(app, shown.payload);
    }
    if (outcome.page_boxes_confirmed) page_boxes_outcome(app);
    if (outcome.number_pages_confirmed) {
        if (auto edit = take(outcome.number_pages_edit))
            apply_edit(edit_scope(app), std::move(*edit));
    }
    if (auto split = take(outcome.split_request))
        run_split(app.organize.split_runs, area_scope(app), *split);
    if (outcome.properties_confirmed) apply_document_properties_outcome(app);
    with_area_dialog(app, shown.kind, [&](const auto& entry, auto& area) {
        if (entry.before_close) entry.before_close(area, area_scope(app), outcome);
    });
    close_decision(app, outcome, close_test);
    if (outcome.command_id) invoke_command(app, *outcome.command_id);
    if (outcome.revision_to_open) open_revision(area_scope(app), *outcome.revision_to_open);
    with_area_dialog(app, shown.kind, [&](const auto& entry, auto& area) {
        if (entry.after_close) entry.after_close(area, area_scope(app));
    });
    if (outcome.alt_text_confirmed) apply_alt_text_outcome(app);
    images_outcome(app, outcome.create_images_confirmed, shown);
    if (outcome.accessibility_confirmed) start_checking(accessibility_scope(app));
    // An edit prepared every frame and not confirmed goes with the record.
    outcome.number_pages_edit.reset();
}

}  // namespace ts::ui
