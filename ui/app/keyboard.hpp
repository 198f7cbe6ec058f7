#pragma once
// The frame's keyboard: the quit key and the window's close button, the
// answers to the save prompt, the command shortcuts, the tool keys, the
// arrow keys moving the selected objects, and the commands held back while
// a text edit was open.
#include <optional>
#include <string_view>

namespace ts::ui {

struct App;
class ShellContext;
struct Shortcut;

// The quit key, the unsaved flag and the close button.
void handle_quit_and_close(App& app, ShellContext& context);
// Save-prompt answers, Escape ending a drag, command shortcuts, leaving
// full screen, select-all and tool keys, the arrow keys moving the edit
// tool's selection, the view's keys, copy, Escape dropping a selected image.
void handle_keyboard(App& app, ShellContext& context);
// Marks which tabs take input (only the active tab of a focused window with
// no prompt or palette over it) and ends the drags and hover of the others;
// then runs the action queued on the active tab and the held-back commands.
void run_tab_interactions_and_queued_commands(App& app, bool window_focused);

// The GLFW key code of a command table key name; none for a name it lacks.
std::optional<int> glfw_key_of(std::string_view key_name);
// The GLFW modifier bits a shortcut holds.
int glfw_mods_of(const Shortcut& shortcut);

}  // namespace ts::ui
