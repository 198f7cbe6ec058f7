#pragma once
// The shell's own slots of the App: saving, the raw-input hook, the sizing
// of a window restored tiny, the scroll speed and the input time; the
// settings record read into the App's records and written from them.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/document_files/last_session.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

struct App;
class KvStore;

// The settings record of ui/app/settings_record.hpp over the App's records.
void restore_settings(App& app, std::string_view text);
std::string write_settings(const App& app);

// The session to save: the tabs' documents and those start-up is still
// reopening, which would be lost otherwise.
LastSession collect_session(const App& app);

// The save slot; the shell stored the window geometry under "window" first.
void save_app_state(App& app, KvStore& storage);

// Before every frame: scroll speed, Ctrl+wheel zoom steps at 40 points per
// line, and a pointer position while files are dragged over the window.
void scale_wheel_input(App& app, ShellContext& context, RawInput& input);

// Once per run, at the first frame with a known, unminimized viewport.
void fit_initial_window_size(App& app, ShellContext& context);

// Points per wheel line: 50, 100 or 200 for slow, normal and fast.
float scroll_speed_points(std::uint8_t scroll_speed);
void apply_scroll_speed(std::uint8_t scroll_speed, ShellContext& context);

double input_time(const ShellContext& context);

}  // namespace ts::ui
