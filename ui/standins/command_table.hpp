#pragma once
// The command table as the interface reads it: rows by id and the display
// text of a row's shortcut.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct CommandEntry {
    std::optional<std::string_view> menu;
    std::string_view id;
    std::string_view label;
    std::string_view icon;
    std::optional<std::string_view> key;
    std::uint8_t command = 0;
    std::uint8_t shift = 0;
    std::uint8_t ctrl = 0;  // 2 marks a row without a shortcut
    std::uint8_t requirement = 0;
    std::uint8_t acts_while_focused = 1;
};

// The first row whose id equals `id` exactly; nullptr when none.
const CommandEntry* find_command(std::string_view id);

// A row's shortcut as shown to the user ("Ctrl+Shift+O").
std::string shortcut_text(ImGuiContext* context, const CommandEntry& entry);

}  // namespace ts::ui
