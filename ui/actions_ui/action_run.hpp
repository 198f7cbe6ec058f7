#pragma once
// An action over files: the chosen files are read, a results folder is
// asked for, and a worker opens each file in an engine of its own, runs the
// action's steps, saves it and writes it into the folder under a name that
// replaces nothing. Progress and the summary go to the notice line.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/action_steps.hpp"
#include "ui/actions_ui/action_wizard_state.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/requests/pick_actions.hpp"

namespace ts::ui {

// What the worker is given: the inputs, the action, the folder and the
// interface language of the moment it started.
struct ActionJob {
    std::vector<ActionInputFile> inputs;
    engine::ActionPreset action;
    std::string folder;
    const Language* language = nullptr;
};

using ActionRunReporter = ToolRunReporter<ActionRunState, std::string>;

// Reads every chosen file; the first that cannot be read ends the request
// with "Couldn't read {name}: {e}" before a folder is asked for. No paths
// (a cancelled picker): nothing.
void read_action_inputs(const ActionsScope& scope, engine::ActionPreset action,
                        const std::vector<std::string>& paths);
// Asks for the results folder unless a run is going.
void choose_action_output_folder(const ActionsScope& scope, engine::ActionPreset action,
                                 std::vector<ActionInputFile> inputs);
void on_action_files_picked(const ActionsScope& scope, const ActionFilesPick& pick,
                            const std::vector<std::string>& paths);
void on_action_folder_picked(const ActionsScope& scope, ActionFolderPick pick,
                             const std::vector<std::string>& folders);
// Starts the worker "tessolan-action" and polls at once.
void start_action_run(const ActionsScope& scope, engine::ActionPreset action,
                      std::vector<ActionInputFile> inputs, std::string folder);

// The worker's body: every file in order, then the summary.
std::string run_action_files(ActionJob job, const ActionRunReporter& report);
// One file: why it failed, or nothing once its result is written. The
// names already written in this run are in `used`.
std::optional<std::string> run_action_on_file(const engine::ActionPreset& action,
                                              const ActionInputFile& input,
                                              const std::string& folder,
                                              std::set<std::string>& used);

// "Running action… file {d} of {t}".
std::string action_progress_text(const ActionRunState& progress);

// Once a frame: the progress notice (rewritten only when its text changes,
// another frame within 200 ms) or, once the run has ended, its summary.
void poll_action_run(const ActionsScope& scope);

}  // namespace ts::ui
