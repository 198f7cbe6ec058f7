#pragma once
// Stand-in for the dialogs until they land: an open dialog shows as a plain
// window with its kind's name and Close (Escape closes too), so nothing
// leaves the window modal for good; the update card shows while its
// window's flag is set.
namespace ts::ui {

struct App;
class ShellContext;

void show_dialog_hub(App& app, ShellContext& context);

}  // namespace ts::ui
