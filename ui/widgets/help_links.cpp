#include "ui/widgets/help_links.hpp"

#include <imgui.h>

#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

// The addresses are the program's settings, held here as fixed texts (the
// reserved .example names until the real ones are chosen).
constexpr HelpLink kLinks[] = {
    {"help.discord", "Join the Brimwick Discord", "https://brimwick.example/discord",
     "messages-square"},
    {"help.app_page", "Tessolan web page", "https://brimwick.example/tessolan", "globe"},
    {"help.github", "Tessolan on GitHub", "https://github.example/brimwick/tessolan", "code-xml"},
    {"help.website", "Brimwick website", "https://brimwick.example", "external-link"},
};

}  // namespace

std::span<const HelpLink> help_links() { return kLinks; }

std::optional<std::string_view> help_link_row() {
    std::optional<std::string_view> chosen;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, 8.0f));
    // A button that no longer fits beside the last one starts the next line.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    bool first = true;
    for (const HelpLink& link : kLinks) {
        const std::string_view label = first ? tr("Join our Discord") : tr(link.label);
        if (!first && ImGui::GetItemRectMax().x + 8.0f + wide_icon_button_width(label) <= right)
            ImGui::SameLine();
        ImGui::PushID(link.command_id.data(), link.command_id.data() + link.command_id.size());
        const Response r = wide_icon_button(link.icon, label, first);
        ImGui::PopID();
        if (r.hovered) hover_tooltip(link.address);
        if (r.clicked) chosen = link.command_id;
        first = false;
    }
    ImGui::PopStyleVar();
    return chosen;
}

}  // namespace ts::ui
