#pragma once
// The Action Wizard's record: the action chosen in the list, the editor
// while an action is being made or changed, the step picker's choice and
// the run over files while one goes on.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/action_steps.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

struct FileTransfers;
struct NoticeState;
class ShellContext;

struct ActionEditor {
    std::optional<std::string> editing_name;  // the saved action being changed; none: a new one
    engine::ActionPreset edited_action;
};

// A run's progress: the file the worker has begun (0-based; the file count
// once it has finished) and how many files it was given.
struct ActionRunState {
    std::size_t files_started = 0;
    std::size_t file_count = 0;
};

// The run's outcome is the text of its final notice.
using ActionRun = ToolRun<ActionRunState, std::string>;

struct ActionWizardState {
    std::optional<std::string> selected_action;
    std::optional<ActionEditor> action_editor;
    std::size_t add_step_choice = 0;  // into all_action_steps, kept while the program runs
    std::optional<ActionRun> action_run;
};

// What the wizard's controls and its run read and change.
struct ActionsScope {
    std::vector<engine::ActionPreset>& saved;  // the user's actions, persisted with the settings
    ActionWizardState& wizard;
    NoticeState& notice;
    FileTransfers& transfers;
    const std::shared_ptr<ShellContext>& shell;  // null in headless runs
};

}  // namespace ts::ui
