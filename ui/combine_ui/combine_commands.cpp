/*
 * Maps the command name "page.combine" to a handler that opens and selects the Combine tab.
 */
#include "ui/combine_ui/combine_commands.hpp"

#include "ui/canvas/documents.hpp"

namespace ts::ui {

namespace {

bool show_combine(CombineState&, const AreaScope& scope, const TargetPages&) {
    scope.documents.combine_tab_open = true;
    scope.documents.combine_tab_selected = true;
    // With the Combine tab selected, no document tab stays active.
    scope.documents.active_tab.reset();
    return true;
}

constexpr AreaCommand<CombineState> kCombineCommands[] = {
    {"page.combine", show_combine},
};

}  // namespace

std::span<const AreaCommand<CombineState>> combine_commands() { return kCombineCommands; }

}  // namespace ts::ui
