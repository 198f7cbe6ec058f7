// The View menu's theme commands, which apply the look at once.
#include <array>

#include "ui/app/app.hpp"
#include "ui/app/handlers.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/tab_order.hpp"
#include "ui/docking/dock_request.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/preferences/theme_preference.hpp"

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
