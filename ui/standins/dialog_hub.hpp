#pragma once
// Stand-in for the dialogs until they land: an open dialog shows as a plain
// window with its kind's name and Close (Escape closes too), so nothing
// leaves the window modal for good.
namespace ts::ui {

struct App;
class ShellContext;

void show_dialog_hub(App& app, ShellContext& context);

}  // namespace ts::ui
