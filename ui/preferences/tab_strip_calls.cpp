/*
 * Packs what the tab strip can trigger into callbacks, so the strip can be drawn without knowing
 * the dialogs, tab actions or theme menu behind them. Opening and tab actions run at once, while a
 * command from the right-end group is left for the caller.
 */
#include "ui/preferences/tab_strip_calls.hpp"

#include "ui/chrome/tab_layout.hpp"
#include "ui/document_files/tab_action_run.hpp"
#include "ui/files/open_dialog.hpp"
#include "ui/preferences/theme_menu.hpp"
#include "ui/settings/held_settings.hpp"

namespace ts::ui {

// Chrome, context and chosen are captured by reference and must outlive the returned calls. Chosen
// is written on a click and never cleared here, so the caller has to start with it empty.
TabStripCalls tab_strip_calls(const AreaScope& scope, Chrome& chrome, ShellContext& context,
                              std::optional<std::string>& chosen) {
    // Each call keeps a copy of the scope, which the caller may have built
    // for this one call.
    return {
        .open = [scope] { show_open_dialog(scope); },
        .tab_action = [scope,
                       &chrome](const TabAction& action) { run_tab_action(scope, chrome, action); },
        .right_group =
            [scope, &context, &chosen](std::span<const WindowButton> trailing, float right,
                                       float centre_y) {
                if (const auto command =
                        tab_strip_right_group(scope.settings.theme, scope.requests, context,
                                              {trailing, kStripIconSize, kStripTextButtonHeight},
                                              right, centre_y, kTabSpacing))
                    chosen = std::string(*command);
            },
    };
}

}  // namespace ts::ui
