#include "ui/app/theme_preference.hpp"

#include "ui/app/app.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

void set_theme_preference(App& app, std::uint8_t preference) {
    if (preference > 2) return;
    app.settings.theme = preference;
    const SystemTheme system =
        app.gui_context ? app.gui_context->system_theme() : SystemTheme::Unknown;
    app.look.dark_applied = resolve_dark(static_cast<ThemeSetting>(preference), system);
    if (app.gui_context && app.gui_context->imgui())
        apply_theme(app.gui_context->imgui(), app.look.dark_applied);
    // Style colours pushed by widgets around the caller are restored to the
    // old theme's when popped, so the next frame installs the theme again.
    app.look.theme_reinstall = true;
}

}  // namespace ts::ui
