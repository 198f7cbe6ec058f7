#include "ui/app/menu_bar.hpp"

#include <imgui.h>

#include <array>
#include <string_view>

#include "ui/app/app.hpp"
#include "ui/app/view_menu.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/app/command_menu.hpp"
#include "ui/commands/menus.hpp"

namespace ts::ui {

void menu_bar(App& app, Color32 caption_colour) {
    static constexpr std::array<std::string_view, 5> kMenus{"File", "Edit", "Pages", "View",
                                                            "Help"};
    reserve_content_width(kMenuBarMinWidth);
    for (std::string_view menu : kMenus) {
        if (!begin_list_menu(app.gui_context.get(), menu)) continue;
        if (menu == "View") {
            view_menu(app, caption_colour);
        } else {
            command_menu(app, menu);
        }
        ImGui::EndMenu();
    }
}

}  // namespace ts::ui
