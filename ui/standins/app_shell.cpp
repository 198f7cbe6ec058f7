/*
 * Gives the shell an automation step that does nothing when called.
 */
#include "ui/standins/app_shell.hpp"

namespace ts::ui {

void run_automation_requests(App&, ShellContext&) {}

}  // namespace ts::ui
