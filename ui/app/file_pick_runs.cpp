/*
 * Works through the finished file picks on the App's shared list and starts the action each one
 * carries. A pick first has to get past the cancel test, then the test of its binding against the
 * documents as they are now. After that std::visit uses the type held in pick.then to select a
 * PickRunner overload, which gathers the scopes and state its routine needs from the App.
 */
#include "ui/app/file_pick_runs.hpp"

#include <variant>

#include "ui/actions_ui/action_run.hpp"
#include "ui/actions_ui/actions_area.hpp"
#include "ui/app/app.hpp"
#include "ui/app/chosen_file_actions.hpp"
#include "ui/dialogs/custom_stamp_files.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/editing/image_picks.hpp"
#include "ui/ocr_ui/ocr_files.hpp"
#include "ui/widgets/run_guarded.hpp"
#include "ui/comments/attach_file.hpp"
#include "ui/comments/measure_export.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/folder_writes.hpp"
#include "ui/files/result_files.hpp"
#include "ui/optimize_ui/optimize_run.hpp"
#include "ui/print_ui/print_jobs.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The routine a pick's action names, with the chosen paths (never none).
struct PickRunner {
    // Both members are borrowed. A runner is made for a single visit and must not outlive the pick
    // that owns the paths.
    App& app;
    const std::vector<std::string>& paths;

    void operator()(const PickContinuation& then) const {
        // An empty continuation is allowed and ends the pick without effect.
        if (then) then(area_scope(app), paths);
    }
    void operator()(const PurposePick& pick) const { run_purpose_pick(app, pick, paths); }
    void operator()(const ReplaceAddedImage& pick) const {
        // Overloads that use paths.front() read just the first path and need the list to hold one;
        // the others hand on the whole list.
        read_replacement_image(area_scope(app), pick.target, paths.front());
    }
    void operator()(const ReplacePageImage& pick) const {
        read_replacement_image_on_page(area_scope(app), pick.target, paths.front());
    }
    void operator()(const SaveResultFiles& pick) const {
        write_files_to_folder(app.files.folder_writes, area_scope(app), pick.files, paths.front());
    }
    void operator()(const AttachFileComment& pick) const {
        attach_picked_file(pick, edit_scope(app), app.comment_tools, paths);
    }
    void operator()(const MakeCustomStamp&) const {
        on_stamp_file_chosen(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), paths);
    }
    void operator()(const PendingOptimizedCopy& pick) const {
        save_optimized_copy_to_chosen_path(pick, app.notice, paths);
    }
    void operator()(const SaveMeasurements& pick) const {
        save_measurements_csv(pick.csv, paths.front(), app.notice);
    }
    void operator()(const SavePrintReadyPdf& pick) const {
        save_print_ready_pdf(*pick.bytes, app.notice, paths.front());
    }
    void operator()(const ActionFilesPick& pick) const {
        on_action_files_picked(action_scope(app.action_wizard, area_scope(app)), pick, paths);
    }
    void operator()(const ActionFolderPick& pick) const {
        on_action_folder_picked(action_scope(app.action_wizard, area_scope(app)), pick, paths);
    }
    void operator()(const OcrFolderPick& pick) const {
        on_ocr_folder_chosen(ocr_scope(app), pick, paths);
    }
    void operator()(const AddCombineFolder& pick) const {
        combine_folder_picked(app.combine, area_scope(app), pick.include_subfolders, paths);
    }
};

}  // namespace

void run_file_picks(App& app) {
    // Taken before any continuation runs, so one may open the next dialog.
    for (FilePick& pick : app.transfers.file_lists->file_picks.take()) {
        // A dialog's thread lowers the flag itself, and it may be up again
        // for a later dialog, which this pick must leave open; only a preset
        // answer's stand-in dialog closes as its pick is taken.
        if (pick.preset) app.transfers.file_lists->file_dialog_open = false;
        // A cancelled dialog leaves no paths. The pick is dropped unless answers_cancel is set,
        // which lets its action learn of the cancel.
        if (pick.paths.empty() && !pick.answers_cancel) continue;
        // The document may have changed while the dialog was up, so the test belongs here and not
        // where the dialog opens. A failed pick does not stop the others taken with it.
        if (!binding_passes(app.documents, pick.binding)) {
            set_status_message(app.notice, kDocumentChangedNotice, {});
            continue;
        }
        // std::visit compiles only if PickRunner accepts each type pick.then can hold, so a new
        // kind of pick needs an overload above.
        run_guarded(app.notice, [&] { std::visit(PickRunner{app, pick.paths}, pick.then); });
    }
}

}  // namespace ts::ui
