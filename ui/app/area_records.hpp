/*
 * Pairs each table of dialog or command entries with a way to reach its state inside an App, so
 * that generic code can hand an entry its own record and not the whole App. The way is either a
 * member pointer or a lambda taking the App, and std::invoke applies both alike. No state is kept
 * here: the records live in the App, and several tables deliberately lead to the same one, which
 * is how a command and its dialog see each other's changes. with_area_dialog builds on the dialog
 * list to find and run a single entry, so a table added to that list is found without further
 * changes.
 */
#pragma once
// The areas that hand the program their commands and dialogs, each beside
// the App's record of that area's state.
#include <functional>

#include "ui/a11y_ui/accessibility_commands.hpp"
#include "ui/a11y_ui/checker_options_dialog.hpp"
#include "ui/actions_ui/action_wizard_commands.hpp"
#include "ui/actions_ui/actions_area.hpp"
#include "ui/app/app.hpp"
#include "ui/chrome/help_commands.hpp"
#include "ui/chrome/view_commands.hpp"
#include "ui/combine_ui/combine_commands.hpp"
#include "ui/comments/comment_commands.hpp"
#include "ui/compare_ui/compare_area.hpp"
#include "ui/dialogs/about_dialog.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/dialogs/document_js_dialog.hpp"
#include "ui/dialogs/form_commands.hpp"
#include "ui/dialogs/hidden_info_dialog.hpp"
#include "ui/dialogs/js_console_dialog.hpp"
#include "ui/dialogs/marks_commands.hpp"
#include "ui/dialogs/marks_dialog.hpp"
#include "ui/dialogs/number_pages_dialog.hpp"
#include "ui/dialogs/page_boxes_dialog.hpp"
#include "ui/dialogs/page_choice_dialogs.hpp"
#include "ui/dialogs/pdfa_dialog.hpp"
#include "ui/dialogs/print_dialog.hpp"
#include "ui/dialogs/properties_commands.hpp"
#include "ui/dialogs/property_outcome_step.hpp"
#include "ui/dialogs/protect_commands.hpp"
#include "ui/dialogs/protect_dialog.hpp"
#include "ui/dialogs/recovery_prompt.hpp"
#include "ui/dialogs/redact_dialogs.hpp"
#include "ui/dialogs/redaction_commands.hpp"
#include "ui/dialogs/script_commands.hpp"
#include "ui/dialogs/shortcuts_dialog.hpp"
#include "ui/dialogs/stamp_dialog.hpp"
#include "ui/dialogs/summarize_dialog.hpp"
#include "ui/docking/dock_commands.hpp"
#include "ui/document_files/file_commands.hpp"
#include "ui/document_files/file_confirmations.hpp"
#include "ui/editing/content_tool_commands.hpp"
#include "ui/editing/edit_commands.hpp"
#include "ui/export_ui/data_exchange_commands.hpp"
#include "ui/export_ui/export_tool_commands.hpp"
#include "ui/export_ui/export_tool_dialog.hpp"
#include "ui/home/home_requests.hpp"
#include "ui/links/link_area.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/ocr_ui/ocr_area.hpp"
#include "ui/ocr_ui/ocr_commands.hpp"
#include "ui/optimize_ui/optimize_area.hpp"
#include "ui/organize/organize_area.hpp"
#include "ui/organize/organize_dialogs.hpp"
#include "ui/panels/bookmark_commands.hpp"
#include "ui/preferences/preferences_dialog.hpp"
#include "ui/preferences/theme_preference.hpp"
#include "ui/print_ui/print_commands.hpp"
#include "ui/sign_ui/digital_id_commands.hpp"
#include "ui/sign_ui/fill_sign_commands.hpp"
#include "ui/sign_ui/sign_dialogs.hpp"
#include "ui/sign_ui/signature_capture_area.hpp"
#include "ui/word_count_ui/word_count_dialog.hpp"

namespace ts::ui {

// Calls visit(entries, member) for each area's dialogs, `member` pointing
// at the App's record of the area or, for a record held deeper, reaching it.
template <class Visit>
void for_each_area_dialogs(Visit&& visit) {
    // Invoking a data member pointer on an App yields a reference to the member, so the entry
    // works on the App's own record.
    visit(sign_dialogs(), &App::sign);
    visit(signature_capture_dialogs(), &App::fill_sign);
    visit(optimize_dialogs(), &App::optimize);
    visit(action_dialogs(), &App::action_wizard);
    visit(compare_dialogs(), &App::compare);
    visit(word_count_dialogs(), &App::word_count);
    visit(recognition_dialogs(), &App::recognition);
    // The record lies deeper than a member pointer can reach. The written return type matters:
    // without the & the lambda would return a copy, and the dialog's changes would be lost.
    visit(protect_dialogs(),
          [](App& app) -> ProtectDialogState& { return app.dialogs.tool_dialogs.protect; });
    visit(stamp_dialogs(),
          [](App& app) -> PendingStamp& { return app.dialogs.tool_dialogs.pending_stamp; });
    visit(recovery_dialogs(), &App::recovery);
    // Two redaction tables with different reach: this one gets just the dialogs part, the next the
    // whole redaction record.
    visit(redaction_dialogs(), [](App& app) -> RedactDialogs& { return app.redaction.dialogs; });
    visit(redaction_tool_dialogs(), &App::redaction);
    // This dialog needs records from two places, so the lambda builds a bundle and returns it by
    // value; a reference to it would dangle.
    visit(split_dialogs(), [](App& app) {
        return SplitRecords{app.dialogs.dialog_states.split, app.organize.split_runs};
    });
    // The optional itself is handed over, empty or not, so the receiving entry has to cope with no
    // link being edited.
    visit(link_dialogs(), [](App& app) -> std::optional<LinkDialogState>& {
        return app.dialogs.property_dialogs.link_props;
    });
    // Three tables in a row share App::dialogs, as do the protect, form and properties commands
    // below.
    visit(about_dialogs(), &App::dialogs);
    visit(shortcuts_dialogs(), &App::dialogs);
    visit(js_console_dialogs(), &App::dialogs);
    // The runs are the ones that create_comment_summary and poll_comment_summary are given in the
    // area steps, and the tool dialogs hold the sort order used there.
    visit(summarize_dialogs(), [](App& app) {
        return SummarizeRecords{app.dialogs.tool_dialogs, app.comment_summary_runs};
    });
    // Built like the split records: the dialog's state comes from the dialogs, its runs from the
    // organize area.
    visit(extract_dialogs(), [](App& app) {
        return ExtractRecords{app.dialogs.dialog_states.extract, app.organize.extract_runs};
    });
    visit(rotate_pages_dialogs(),
          [](App& app) -> RotatePagesState& { return app.dialogs.dialog_states.rotate_pages; });
    // The data exchange and export tool commands below work on the same export_runs.
    visit(export_dialogs(), [](App& app) {
        return ExportRecords{app.dialogs.dialog_states.export_settings, app.export_runs};
    });
    // The same record as for create_images_commands, so what a command prepares is what the dialog
    // shows.
    visit(create_images_dialogs(), [](App& app) -> ImagesToPdfDialog& {
        return app.dialogs.tool_dialogs.images_to_pdf;
    });
    // Shared with script_commands.
    visit(document_js_dialogs(),
          [](App& app) -> DocumentJsState& { return app.dialogs.tool_dialogs.document_js; });
    // Takes the whole set of tool dialog states, which also contains the protect, marks and PDF/A
    // records handed out singly here.
    visit(hidden_information_dialogs(),
          [](App& app) -> ToolDialogStates& { return app.dialogs.tool_dialogs; });
    // Shared with marks_commands; both lambdas must keep naming the same member.
    visit(marks_dialogs(),
          [](App& app) -> MarksDialogState& { return app.dialogs.tool_dialogs.marks; });
    visit(pdfa_dialogs(),
          [](App& app) -> PdfaDialogState& { return app.dialogs.tool_dialogs.pdfa; });
    visit(number_pages_dialogs(),
          [](App& app) -> PageLabelState& { return app.dialogs.dialog_states.number_pages; });
    visit(duplicate_field_dialogs(), [](App& app) -> DuplicateFieldState& {
        return app.dialogs.property_dialogs.duplicate_field;
    });
    visit(page_boxes_dialogs(), [](App& app) -> PageBoxesDialogState& {
        return app.dialogs.dialog_states.page_boxes;
    });
    // As with the link dialog, the optional is passed as it is and may be empty.
    visit(replace_pages_dialogs(), [](App& app) -> std::optional<ReplacePagesState>& {
        return app.dialogs.tool_dialogs.replace_pages;
    });
    visit(file_confirmation_dialogs(), &App::files);
    visit(property_dialogs(),
          [](App& app) { return PropertyDialogRecords{app.dialogs, app.comment_tools}; });
    // The dialog gets the jobs as well as its own state; print_commands gets just the state.
    visit(print_dialogs(),
          [](App& app) { return PrintRecords{app.print_dialog, app.print_jobs}; });
    // Preferences change settings that belong to several areas, so their bundle spans docking,
    // chrome, comment tools and look.
    visit(preferences_dialogs(), [](App& app) {
        return PreferencesRecords{app.docking, app.chrome, app.comment_tools, app.look};
    });
    // The same two panel records as for accessibility_commands, in a bundle type of its own.
    visit(accessibility_options_dialogs(), [](App& app) {
        return CheckerRecords{app.panels.tags_panel, app.panels.accessibility};
    });
}

// Likewise for the areas' commands.
template <class Visit>
void for_each_area_commands(Visit&& visit) {
    // The tables differ in type, so a visitor has to be generic, usually a lambda with auto
    // parameters.
    visit(optimize_commands(), &App::optimize);
    // The commands work on the web link search, not on the link_props record that the link dialog
    // edits.
    visit(link_commands(), &App::web_link_search);
    visit(view_commands(), &App::chrome);
    visit(dock_commands(), &App::docking);
    visit(redaction_commands(), &App::redaction);
    visit(protect_commands(), &App::dialogs);
    visit(comment_commands(), &App::comment_tools);
    visit(fill_sign_commands(), &App::fill_sign);
    visit(digital_id_commands(), &App::sign);
    visit(action_wizard_commands(), &App::action_wizard);
    visit(form_commands(), &App::dialogs);
    visit(content_tool_commands(), &App::editing);
    visit(marks_commands(),
          [](App& app) -> MarksDialogState& { return app.dialogs.tool_dialogs.marks; });
    visit(organize_commands(), &App::organize);
    visit(bookmark_commands(), &App::panels);
    visit(files_commands(), &App::files);
    visit(home_commands(), &App::home);
    // Combine and snapshots belong to different areas, so these commands get a bundle, while
    // content_tool_commands gets App::editing itself.
    visit(editing_commands(), [](App& app) {
        return EditCommandRecords{app.combine, app.snapshots};
    });
    visit(help_commands(), &App::updates);
    visit(theme_commands(), &App::look);
    visit(compare_commands(), &App::compare);
    visit(pdfa_commands(),
          [](App& app) -> PdfaDialogState& { return app.dialogs.tool_dialogs.pdfa; });
    visit(script_commands(),
          [](App& app) -> DocumentJsState& { return app.dialogs.tool_dialogs.document_js; });
    visit(recognition_commands(), &App::recognition);
    visit(accessibility_commands(), [](App& app) {
        return AccessibilityRecords{app.panels.tags_panel, app.panels.accessibility};
    });
    visit(data_exchange_commands(), &App::export_runs);
    visit(print_commands(), &App::print_dialog);
    visit(export_tool_commands(), &App::export_runs);
    visit(combine_commands(), &App::combine);
    visit(properties_commands(), &App::dialogs);
    visit(word_count_commands(), &App::word_count);
    visit(create_images_commands(), [](App& app) -> ImagesToPdfDialog& {
        return app.dialogs.tool_dialogs.images_to_pdf;
    });
}

// Calls call(entry, area) with the areas' entry of `kind` and its area's
// record; false when no area has one.
template <class Call>
bool with_area_dialog(App& app, Dialog kind, Call&& call) {
    bool found = false;
    // The body is compiled once for each pairing of table and record, so call must accept all of
    // them. Bundles arrive as temporaries, which a plain auto& parameter cannot bind; auto&& takes
    // both kinds.
    for_each_area_dialogs([&](auto entries, auto member) {
        // The walk cannot be broken off, so after a match the lookup is skipped and the remaining
        // visits return at once. If two tables had an entry for the same kind, the earlier one in
        // the list would win.
        const auto* entry = found ? nullptr : find_dialog_entry(entries, kind);
        if (!entry) return;
        found = true;
        // The record is fetched for the matching table alone, so no other bundle is built.
        call(*entry, std::invoke(member, app));
    });
    return found;
}

}  // namespace ts::ui
