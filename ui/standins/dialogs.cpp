/*
 * Accepts the call for the permissions password prompt and does nothing.
 */
#include "ui/standins/dialogs.hpp"

namespace ts::ui {

void show_permissions_password_prompt(App&, ShellContext&) {}

}  // namespace ts::ui
