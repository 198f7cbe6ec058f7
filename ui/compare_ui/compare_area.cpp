/*
 * Puts the compare command and the Compare Files dialog into the tables that the rest of the
 * program reads through two spans. The command only files a dialog request; the dialog then
 * redraws each frame from the choice kept in CompareRuns. Its answer reaches the comparison
 * through files_confirmed, which drawing sets and the after-close step consumes.
 */
#include "ui/compare_ui/compare_area.hpp"

#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/compare_ui/compare_files_dialog.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

bool ask_for_compare_files(CompareRuns&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::CompareFiles, 0};
    return true;
}

constexpr AreaCommand<CompareRuns> kCompareCommands[] = {
    {"doc.compare", ask_for_compare_files},
};

void compare_files_dialog(CompareRuns& runs, const AreaScope& scope, DialogFrame& frame,
                          ShellContext& context) {
    const CompareAnswer answer =
        compare_files_body(scope.documents, runs.old_choice, theme_palette(context.imgui()));
    // Written on every draw, so a frame without a click on Compare leaves it false and a cancelled
    // dialog starts nothing.
    runs.files_confirmed = answer.confirm;
    frame.close_requested = answer.confirm || answer.cancel;
}

// The chosen older document against the active one.
void start_confirmed_comparison(CompareRuns& runs, const AreaScope& scope) {
    // Reading the flag also clears it, so one OK starts at most one comparison.
    if (!std::exchange(runs.files_confirmed, false)) return;
    const DocumentTab* active = active_document_tab(scope.documents);
    if (!active) return;
    start_compare(scope.documents, runs.job, scope.notice, runs.old_choice, active->document_id,
                  CompareFollowUp::None, repaint_from_worker(scope.shell));
}

constexpr DialogEntry<CompareRuns> kCompareDialogs[] = {
    {.kind = Dialog::CompareFiles,
     .draw = compare_files_dialog,
     .after_close = start_confirmed_comparison},
};

}  // namespace

std::span<const AreaCommand<CompareRuns>> compare_commands() { return kCompareCommands; }
std::span<const DialogEntry<CompareRuns>> compare_dialogs() { return kCompareDialogs; }

}  // namespace ts::ui
