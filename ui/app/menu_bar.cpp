#include "ui/app/menu_bar.hpp"

#include <imgui.h>

#include <array>
#include <string_view>

#include "ui/app/command_menu.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/commands/menus.hpp"
#include "ui/preferences/theme_menu.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

ViewMenuCalls view_menu_calls(const AreaScope& scope, const CombineState& combine,
                              std::optional<std::string>& chosen) {
    return {
        .run_command = [&chosen](std::string_view id) { chosen = std::string(id); },
        .command_rows =
            [&scope, &combine, &chosen] {
                if (auto command = command_menu(scope, combine, "View"))
                    chosen = std::move(command);
            },
        .theme_items =
            [&scope, &chosen] {
                if (auto command = appearance_menu(scope.settings.theme, scope.requests))
                    chosen = std::string(*command);
            },
    };
}

std::optional<std::string> menu_bar(const AreaScope& scope, const CombineState& combine,
                                    Color32 caption_colour) {
    static constexpr std::array<std::string_view, 5> kMenus{"File", "Edit", "Pages", "View",
                                                            "Help"};
    std::optional<std::string> chosen;
    reserve_content_width(kMenuBarMinWidth);
    for (std::string_view menu : kMenus) {
        if (!begin_list_menu(scope.shell.get(), menu)) continue;
        if (menu == "View") {
            view_menu(scope.documents, scope.workspace, scope.shell.get(), caption_colour,
                      view_menu_calls(scope, combine, chosen));
        } else if (auto command = command_menu(scope, combine, menu)) {
            chosen = std::move(command);
        }
        ImGui::EndMenu();
    }
    return chosen;
}

}  // namespace ts::ui
