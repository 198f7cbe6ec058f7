#pragma once
// The per-frame drawing: title, the two bars, the main area, the palette and
// always last the overlays.
#include <string>
#include <string_view>

namespace ts::ui {

struct App;
class ShellContext;

inline constexpr float kTabStripHeight = 38.0f;
inline constexpr float kModeBarHeight = 48.0f;

void frame_ui(App& app, ShellContext& context);

// The one way to open a web address: this edition drops it (and logs).
void request_open_url(ShellContext& context, std::string_view url);

// The window title for the App's state.
std::string window_title(const App& app);

}  // namespace ts::ui
