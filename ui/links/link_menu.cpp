#include "ui/links/link_menu.hpp"

#include <imgui.h>

#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

void link_menu_entries(LinkToolState& links, std::optional<engine::DocumentEdit>& pending_edit,
                       bool allowed) {
    if (!links.menu_link) return;
    const PageLink link = *links.menu_link;
    if (ImGui::MenuItem(imgui_label(tr("Link Properties…")).c_str(), nullptr, false, allowed))
        links.link_edit_request = link;
    if (ImGui::MenuItem(imgui_label(tr("Delete link")).c_str(), nullptr, false, allowed)) {
        pending_edit = engine::edits::DeleteLink{link.page, link.link};
        // The page's later links move down one place: no selection names the wrong one.
        links.selected_link.reset();
        links.link_last_click.reset();
    }
    ImGui::Separator();
}

}  // namespace ts::ui
