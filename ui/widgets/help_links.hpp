#pragma once
// The row of four wide buttons leading to the community and to information
// about the program. It only reports the choice; the caller runs the
// matching Help command.
#include <optional>
#include <span>
#include <string_view>

namespace ts::ui {

struct HelpLink {
    std::string_view command_id;
    std::string_view label;  // English; row 0 shows "Join our Discord"
    std::string_view address;
    std::string_view icon;
};

std::span<const HelpLink> help_links();

// The command id of the button clicked in this frame.
std::optional<std::string_view> help_link_row();

}  // namespace ts::ui
