#include "ui/dialogs/dialog_outcomes.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/session_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/notice.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/dialogs/protect_dialog.hpp"
#include "ui/dialogs/recovery_prompt.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/standins/command_services.hpp"
#include "ui/standins/dialog_jobs.hpp"
#include "ui/standins/protect_tools.hpp"

namespace ts::ui {

namespace {

template <class T>
std::optional<T> take(std::optional<T>& slot) {
    return std::exchange(slot, std::nullopt);
}

void replace_pages_outcome(App& app) {
    const std::optional<ReplacePagesState> record = take(app.tool_dialogs.replace_pages);
    if (!record) return;
    if (!binding_passes(app, record->binding)) {
        set_status_message(app, kDocumentChangedNotice, {});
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
    apply_edit(app, std::move(edit));
}

void plural_notice(App& app, std::string_view one, std::string_view many, std::uint64_t n) {
    if (n == 1) return set_status_message(app, one, {});
    set_notice_text(app, fill_placeholders(tr(many), {{"n", fmt::to_string(n)}}));
}

void apply_redactions_outcome(App& app) {
    const DocumentTab* tab = active_document_tab(app);
    const engine::Session* session = tab ? session_of(app, tab->document_id) : nullptr;
    const std::uint64_t marks = session ? engine::count_redaction_marks(*session) : 0;
    // Nothing to apply: an empty edit would still be an undo step and a
    // claim that something was redacted.
    if (marks == 0) {
        set_status_message(app, "There are no redaction marks to apply", {});
        return;
    }
    if (!apply_edit(app, engine::edits::ApplyRedactions{})) return;
    plural_notice(app, "Applied 1 redaction mark. Save to remove the content from the file.",
                  "Applied {n} redaction marks. Save to remove the content from the file.", marks);
}

void remove_hidden_outcome(App& app) {
    engine::edits::RemoveHiddenInformation edit;
    std::uint64_t total = 0;
    for (const HiddenItem& item : app.tool_dialogs.hidden_items) {
        if (!item.selected) continue;
        total += item.count;
        if (item.count > 0) edit.kinds.push_back(item.kind);
    }
    if (!apply_edit(app, std::move(edit))) return;
    plural_notice(app, "Removed 1 hidden item. Save to remove them from the file.",
                  "Removed {n} hidden items. Save to remove them from the file.", total);
}

void confirmed_kind_outcome(App& app, DialogKind kind) {
    switch (kind.kind) {
        case Dialog::RedactPages:
            mark_pages_for_redaction(app);
            return;
        case Dialog::RedactSearch: {
            const std::uint64_t marked = mark_search_results_for_redaction(app);
            app.tool_dialogs.redact_search_result = fill_placeholders(
                tr("{n} match(es) marked for redaction."), {{"n", fmt::to_string(marked)}});
            return;
        }
        case Dialog::RedactApply:
            return apply_redactions_outcome(app);
        case Dialog::RemoveHidden:
            return remove_hidden_outcome(app);
        case Dialog::Sanitize:
            if (apply_edit(app, engine::edits::SanitizeDocument{}))
                set_status_message(
                    app, "Document sanitized. Save to finish: saving rewrites the whole file.", {});
            return;
        default:
            return;
    }
}

void protect_outcome(App& app) {
    ProtectDialogState& state = app.tool_dialogs.protect;
    // A refused edit keeps what was typed, so the user can try again.
    if (!apply_edit(app, password_protection_command(state))) return;
    state = ProtectDialogState{};
    set_status_message(app, "Password protection will be applied when you save", {});
}

void export_outcome(App& app) {
    if (!commit_pending_text_edit(app)) return;
    if (!active_document_tab(app)) return;
    start_export(app);
}

void custom_stamp_outcome(App& app) {
    PendingStamp pending = std::exchange(app.tool_dialogs.pending_stamp, PendingStamp{});
    const auto trimmed = [](const std::string& text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    };
    app.custom_stamps.push_back(
        CustomStamp{trimmed(pending.category), trimmed(pending.name), pending.file, 0,
                    std::vector<std::uint8_t>(pending.data->begin(), pending.data->end())});
    app.page_tool = PageTool{PageToolKind::CustomStamp, 0,
                             static_cast<std::uint32_t>(app.custom_stamps.size() - 1)};
}

void images_outcome(App& app, bool confirmed, DialogKind shown) {
    ImagesToPdfDialog& dialog = app.tool_dialogs.images_to_pdf;
    if (confirmed) {
        std::optional<std::vector<ChosenFile>> files = take(dialog.image_files);
        if (!files) return;
        std::optional<double> dpi;
        if (dialog.resolution_mode == 1) dpi = 72.0;
        if (dialog.resolution_mode == 2) dpi = dialog.custom_dpi;
        run_create_pdf_from_images(app, std::move(*files), dpi);
        return;
    }
    // A cancelled dialog forgets its images.
    if (shown.kind == Dialog::CreateImages && app.dialog != shown) dialog.image_files.reset();
}

void close_decision(App& app, const DialogOutcome& outcome, bool close_test) {
    const bool protect_command = outcome.command_id && outcome.command_id->starts_with("protect.");
    if (protect_command || outcome.revision_to_open || close_test || outcome.close_requested) {
        app.dialog.reset();
    } else {
        app.dialog = outcome.kind_after;
    }
}

}  // namespace

void save_pending_anyway(App& app) {
    std::optional<PendingSave> pending = take(app.pending_save);
    if (!pending) return;
    if (save_tab(app, pending->document, pending->path, pending->save_as) && pending->on_saved)
        pending->on_saved(app);
}

void save_pending_elsewhere(App& app) {
    std::optional<PendingSave> pending = take(app.pending_save);
    if (!pending || !tab_of_document(app, pending->document)) return;
    if (!commit_pending_edits(app, pending->document) || !session_of(app, pending->document))
        return;
    save_to_chosen_path(app, pending->document, true, std::move(pending->on_saved));
}

void apply_dialog_outcome(App& app, DialogOutcome& outcome, bool close_test) {
    if (!app.dialog) return;
    const DialogKind shown = *app.dialog;
    if (outcome.recovery_choice) apply_recovery_choice(app, *outcome.recovery_choice);
    if (outcome.replace_confirmed) replace_pages_outcome(app);
    if (outcome.print_confirmed && !start_printing(app)) outcome.close_requested = false;
    if (outcome.revert_confirmed) revert_to_saved(app);
    if (outcome.save_over_confirmed) save_pending_anyway(app);
    if (outcome.save_as_confirmed) save_pending_elsewhere(app);
    // Cancel, Escape or a click beside it: the save and what waited for it
    // are dropped.
    if (shown.kind == Dialog::OverwriteChanged && (close_test || outcome.close_requested))
        app.pending_save.reset();
    if (outcome.summarize_confirmed) create_comment_summary(app);
    if (outcome.optimize_confirmed) start_optimization(app);
    if (auto edit = take(outcome.duplicate_field_edit)) apply_edit(app, std::move(*edit));
    if (outcome.extract_confirmed) run_extract_pages(app);
    if (auto edit = take(outcome.link_edit)) apply_edit(app, std::move(*edit));
    if (outcome.rotate_confirmed) apply_page_subset_choice(app);
    if (outcome.word_list_import) pick_files_for_purpose(app, 7, false);
    if (outcome.confirmed_kind) confirmed_kind_outcome(app, *outcome.confirmed_kind);
    if (outcome.bulk_field_props_confirmed) apply_shared_field_properties_outcome(app, outcome);
    if (outcome.field_props_confirmed) apply_field_properties_outcome(app);
    if (outcome.comment_props_confirmed) apply_comment_properties_outcome(app);
    if (shown.kind == Dialog::Export && outcome.export_confirmed) {
        export_outcome(app);
    } else if (outcome.marks_confirmed && shown.kind == Dialog::Marks && active_document_tab(app)) {
        apply_marks_outcome(app, shown.payload);
    }
    if (outcome.page_boxes_confirmed && active_document_tab(app)) apply_page_boxes_outcome(app);
    if (outcome.protect_confirmed) protect_outcome(app);
    if (outcome.number_pages_confirmed) {
        if (auto edit = take(outcome.number_pages_edit)) apply_edit(app, std::move(*edit));
    }
    if (auto split = take(outcome.split_request)) run_split(app, *split);
    if (outcome.properties_confirmed) apply_document_properties_outcome(app);
    close_decision(app, outcome, close_test);
    if (outcome.command_id) invoke_command(app, *outcome.command_id);
    if (outcome.revision_to_open) open_revision(app, *outcome.revision_to_open);
    if (outcome.alt_text_confirmed) apply_alt_text_outcome(app);
    if (outcome.stamp_confirmed) custom_stamp_outcome(app);
    images_outcome(app, outcome.create_images_confirmed, shown);
    if (outcome.recognize_confirmed) start_text_recognition(app);
    if (outcome.compare_confirmed) run_compare(app);
    if (outcome.accessibility_confirmed) run_accessibility_check(app);
    // An edit prepared every frame and not confirmed goes with the record.
    outcome.number_pages_edit.reset();
}

}  // namespace ts::ui
