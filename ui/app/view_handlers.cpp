// The View menu's theme commands, which apply the look at once.
#include <array>

#include "ui/app/app.hpp"
#include "ui/preferences/theme_preference.hpp"
#include "ui/commands/handlers.hpp"

namespace ts::ui {

namespace {

bool toggle_theme(App& app, const TargetPages&) {
    set_theme_preference(app.look, area_scope(app), app.look.dark_applied ? 1 : 2);
    return true;
}

template <std::uint8_t Preference>
bool theme(App& app, const TargetPages&) {
    set_theme_preference(app.look, area_scope(app), Preference);
    return true;
}

constexpr auto kHandlers = std::to_array<Handler>({
    {"view.theme", toggle_theme},
    {"view.theme.system", theme<0>},
    {"view.theme.light", theme<1>},
    {"view.theme.dark", theme<2>},
});

}  // namespace

std::span<const Handler> view_handlers() { return kHandlers; }

}  // namespace ts::ui
