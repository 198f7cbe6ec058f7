/*
 * Every theme command ends in one setter that stores the choice, works out whether dark is in
 * effect, restyles ImGui and flags the look for another install. The toggle starts from the
 * darkness last applied, while the three fixed choices pass a constant set at compile time.
 * Callers get the commands as a span over a static table.
 */
#include "ui/preferences/theme_preference.hpp"

#include "ui/settings/held_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

void set_theme_preference(AppliedLook& look, const AreaScope& scope, std::uint8_t preference) {
    if (preference > 2) return;
    scope.settings.theme = preference;
    // Without a shell the system's mode counts as unknown, so preference 0 gives light.
    const SystemTheme system = scope.shell ? scope.shell->system_theme() : SystemTheme::Unknown;
    look.dark_applied = resolve_dark(static_cast<ThemeSetting>(preference), system);
    if (scope.shell && scope.shell->imgui()) apply_theme(scope.shell->imgui(), look.dark_applied);
    // Style colours pushed by widgets around the caller are restored to the
    // old theme's when popped, so the next frame installs the theme again.
    look.theme_reinstall = true;
}

namespace {

bool toggle_theme_command(AppliedLook& look, const AreaScope& scope, const TargetPages&) {
    // Writes 1 or 2, never 0, so a toggle stops following the system.
    set_theme_preference(look, scope, look.dark_applied ? 1 : 2);
    return true;
}

template <std::uint8_t Preference>
bool theme_choice(AppliedLook& look, const AreaScope& scope, const TargetPages&) {
    set_theme_preference(look, scope, Preference);
    return true;
}

constexpr AreaCommand<AppliedLook> kThemeCommands[] = {
    {"view.theme", toggle_theme_command},
    {"view.theme.system", theme_choice<0>},
    {"view.theme.light", theme_choice<1>},
    {"view.theme.dark", theme_choice<2>},
};

}  // namespace

std::span<const AreaCommand<AppliedLook>> theme_commands() { return kThemeCommands; }

}  // namespace ts::ui
