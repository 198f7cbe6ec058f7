#pragma once
// Stand-ins for what the tool bar and the stamp list show of the Fill &
// Sign and stamp tools until those tools arrive: they draw nothing and
// report no choice.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts::ui {

struct App;
struct ThemePalette;

// The saved signature and initials entries of the Fill & Sign menu; the
// command chosen.
std::optional<std::string_view> fill_sign_rail_ui(App& app, const ThemePalette& palette);

// The stamp palette after the standard stamps.
void stamps_palette(App& app);

}  // namespace ts::ui
