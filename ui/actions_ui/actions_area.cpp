/*
 * Connects the Action Wizard to the program's dialogs: a table ties Dialog::ActionWizard to a
 * drawing function, which gathers an ActionsScope and passes it to the wizard's body.
 */
#include "ui/actions_ui/actions_area.hpp"

#include "ui/actions_ui/action_wizard_dialog.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

void action_wizard_dialog(ActionWizardState& wizard, const AreaScope& scope, DialogFrame& frame,
                          ShellContext& context) {
    action_wizard_body(action_scope(wizard, scope), frame, theme_palette(context.imgui()));
}

constexpr DialogEntry<ActionWizardState> kActionDialogs[] = {
    {.kind = Dialog::ActionWizard, .width = 620.0f, .draw = action_wizard_dialog},
};

}  // namespace

// The result's members are references, so it must not outlive wizard or the records behind scope.
ActionsScope action_scope(ActionWizardState& wizard, const AreaScope& scope) {
    return {scope.user_settings.actions, wizard, scope.notice, scope.transfers, scope.shell};
}

std::span<const DialogEntry<ActionWizardState>> action_dialogs() { return kActionDialogs; }

}  // namespace ts::ui
