/*
 * Ties the command name "print.dialog" to a handler that opens the dialog with the settings'
 * units, and returns the table as a span over static storage.
 */
#include "ui/print_ui/print_commands.hpp"

#include "ui/print_ui/print_settings.hpp"
#include "ui/settings/held_settings.hpp"

namespace ts::ui {

namespace {

bool print_dialog(PrintDialogState& state, const AreaScope& scope, const TargetPages&) {
    open_print_dialog(state, scope.documents, scope.requests, scope.settings.units);
    return true;
}

constexpr AreaCommand<PrintDialogState> kPrintCommands[] = {
    {"print.dialog", print_dialog},
};

}  // namespace

std::span<const AreaCommand<PrintDialogState>> print_commands() { return kPrintCommands; }

}  // namespace ts::ui
