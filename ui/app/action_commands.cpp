/*
 * Builds the wizard's ActionsScope directly from App records and polls its run through the
 * overload taking that scope.
 */
#include "ui/app/action_commands.hpp"

#include "ui/actions_ui/action_run.hpp"
#include "ui/app/app.hpp"

namespace ts::ui {

ActionsScope action_scope(App& app) {
    return {app.user_settings.actions, app.action_wizard, app.notice, app.transfers,
            app.gui_context};
}

void poll_action_run(App& app) { poll_action_run(action_scope(app)); }

}  // namespace ts::ui
