#include "ui/app/menu_bar.hpp"

#include <imgui.h>

#include <array>
#include <string_view>

#include "ui/app/app.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/command_menu.hpp"
#include "ui/commands/menus.hpp"
#include "ui/preferences/theme_menu.hpp"

namespace ts::ui {

ViewMenuCalls view_menu_calls(App& app) {
    return {
        .run_command = [&app](std::string_view id) { invoke_command(app, id); },
        .command_rows = [&app] { command_menu(app, "View"); },
        .theme_items =
            [&app] {
                if (const auto command = appearance_menu(app.settings.theme, app.requests))
                    invoke_command(app, *command);
            },
    };
}

void menu_bar(App& app, Color32 caption_colour) {
    static constexpr std::array<std::string_view, 5> kMenus{"File", "Edit", "Pages", "View",
                                                            "Help"};
    reserve_content_width(kMenuBarMinWidth);
    for (std::string_view menu : kMenus) {
        if (!begin_list_menu(app.gui_context.get(), menu)) continue;
        if (menu == "View") {
            view_menu(app.documents, app.workspace, app.gui_context.get(), caption_colour,
                      view_menu_calls(app));
        } else {
            command_menu(app, menu);
        }
        ImGui::EndMenu();
    }
}

}  // namespace ts::ui
