/*
 * Takes the finished file dialogs off a shared list and routes each answer to the area that asked
 * for it. Two filters come first, one for a cancelled dialog and one for a document binding that
 * no longer holds. A pick that passes has its action visited by PickRunner, whose overload for
 * that action unpacks it and calls the area's own function with the scope and the chosen paths.
 */
#include "ui/file_routes/file_pick_runs.hpp"

#include <variant>

#include "ui/actions_ui/action_run.hpp"
#include "ui/actions_ui/actions_area.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/comments/attach_file.hpp"
#include "ui/comments/measure_export.hpp"
#include "ui/dialogs/custom_stamp_files.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/image_picks.hpp"
#include "ui/file_routes/chosen_file_actions.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/files/folder_writes.hpp"
#include "ui/files/result_files.hpp"
#include "ui/ocr_ui/ocr_area.hpp"
#include "ui/ocr_ui/ocr_files.hpp"
#include "ui/optimize_ui/optimize_run.hpp"
#include "ui/print_ui/print_jobs.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/run_guarded.hpp"

namespace ts::ui {

namespace {

// The routine a pick's action names, with the chosen paths (never none).
struct PickRunner {
    const FilePickTargets& targets;
    const AreaScope& scope;
    const std::vector<std::string>& paths;

    void operator()(const PickContinuation& then) const {
        // A pick may carry an empty continuation; calling it untested would be an error, so it is
        // passed over.
        if (then) then(scope, paths);
    }
    void operator()(const PurposePick& pick) const {
        run_purpose_pick(targets.chosen, scope, pick, paths);
    }
    void operator()(const ReplaceAddedImage& pick) const {
        // Taking the front needs at least one path, so a pick with this action must not ask to be
        // run on a cancel; the same holds for the other overloads that use only the first path.
        read_replacement_image(scope, pick.target, paths.front());
    }
    void operator()(const ReplacePageImage& pick) const {
        read_replacement_image_on_page(scope, pick.target, paths.front());
    }
    void operator()(const SaveResultFiles& pick) const {
        write_files_to_folder(targets.folder_writes, scope, pick.files, paths.front());
    }
    void operator()(const AttachFileComment& pick) const {
        attach_picked_file(pick, scope.edit_scope(), scope.comment_tools, paths);
    }
    void operator()(const MakeCustomStamp&) const {
        on_stamp_file_chosen(scope.dialogs.tool_dialogs.pending_stamp, scope, paths);
    }
    void operator()(const PendingOptimizedCopy& pick) const {
        save_optimized_copy_to_chosen_path(pick, scope.notice, paths);
    }
    void operator()(const SaveMeasurements& pick) const {
        save_measurements_csv(pick.csv, paths.front(), scope.notice);
    }
    void operator()(const SavePrintReadyPdf& pick) const {
        // The bytes are held through a pointer that must be set when the pick is queued, since it
        // is followed here untested.
        save_print_ready_pdf(*pick.bytes, scope.notice, paths.front());
    }
    void operator()(const ActionFilesPick& pick) const {
        on_action_files_picked(action_scope(targets.action_wizard, scope), pick, paths);
    }
    void operator()(const ActionFolderPick& pick) const {
        on_action_folder_picked(action_scope(targets.action_wizard, scope), pick, paths);
    }
    void operator()(const OcrFolderPick& pick) const {
        on_ocr_folder_chosen(ocr_scope(targets.chosen.recognition, scope), pick, paths);
    }
    void operator()(const AddCombineFolder& pick) const {
        combine_folder_picked(targets.chosen.combine, scope, pick.include_subfolders, paths);
    }
};

}  // namespace

void run_file_picks(const FilePickTargets& targets, const AreaScope& scope) {
    // Taken before any continuation runs, so one may open the next dialog.
    for (FilePick& pick : scope.transfers.file_lists->file_picks.take()) {
        // A dialog's thread lowers the flag itself, and it may be up again
        // for a later dialog, which this pick must leave open; only a preset
        // answer's stand-in dialog closes as its pick is taken.
        if (pick.preset) scope.transfers.file_lists->file_dialog_open = false;
        // An empty path list means no file was chosen. This test stands before the binding test,
        // so a cancelled dialog shows no notice even if its document has changed meanwhile.
        if (pick.paths.empty() && !pick.answers_cancel) continue;
        // Tested at the last moment, because the document can change while the dialog is open or
        // through an earlier pick of this same loop. A failed pick is dropped alone and the later
        // ones still run.
        if (!binding_passes(scope.documents, pick.binding)) {
            set_status_message(scope.notice, kDocumentChangedNotice, {});
            continue;
        }
        run_guarded(scope.notice, [&] {
            // The visitor lends its references for this one visit, so work that goes on afterwards
            // must copy the paths it needs.
            std::visit(PickRunner{targets, scope, pick.paths}, pick.then);
        });
    }
}

}  // namespace ts::ui
