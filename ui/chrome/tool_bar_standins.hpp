#pragma once
// Stand-in for what the tool bar shows of the Fill & Sign tool until that
// tool arrives: it draws nothing and reports no choice.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts::ui {

struct App;
struct ThemePalette;

// The saved signature and initials entries of the Fill & Sign menu; the
// command chosen.
std::optional<std::string_view> fill_sign_rail_ui(App& app, const ThemePalette& palette);

}  // namespace ts::ui
