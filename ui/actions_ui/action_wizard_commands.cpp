/*
 * Opens the Action Wizard for three command ids, each bound in a table to a function of the same
 * signature. All three go through one helper, which prepares the wizard's state and then requests
 * the dialog.
 */
#include "ui/actions_ui/action_wizard_commands.hpp"

#include <optional>
#include <string_view>

#include "ui/actions_ui/action_wizard_dialog.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

// The wizard opens on its list, with `preset` chosen when given.
bool open_wizard(ActionWizardState& wizard, const AreaScope& scope,
                 std::optional<std::string_view> preset) {
    // Closes an editor left open. Without a preset, the action chosen earlier stays chosen.
    open_action_wizard(wizard, preset);
    scope.requests.dialog = DialogKind{Dialog::ActionWizard, 0};
    return true;
}

bool action_wizard(ActionWizardState& wizard, const AreaScope& scope, const TargetPages&) {
    return open_wizard(wizard, scope, std::nullopt);
}

bool distribution(ActionWizardState& wizard, const AreaScope& scope, const TargetPages&) {
    // The text has to equal the preset's name, since actions are looked up by name.
    return open_wizard(wizard, scope, "Prepare for Distribution");
}

bool optimize_scans(ActionWizardState& wizard, const AreaScope& scope, const TargetPages&) {
    return open_wizard(wizard, scope, "Optimize Scanned Documents");
}

constexpr AreaCommand<ActionWizardState> kActionWizardCommands[] = {
    {"actions.wizard", action_wizard},
    {"actions.distribution", distribution},
    {"actions.optimize_scans", optimize_scans},
};

}  // namespace

std::span<const AreaCommand<ActionWizardState>> action_wizard_commands() {
    return kActionWizardCommands;
}

}  // namespace ts::ui
