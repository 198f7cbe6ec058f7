#pragma once
// The workbench's tools in their groups and sections: static data the tools
// pane, the Home page cards and the group pages are drawn from. Texts are
// English source texts the interface translates.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ts::engine {

struct ToolStatus {
    enum class Kind : std::uint8_t {
        Ready = 0,     // works in this build
        Planned = 1,   // "ships in milestone {m}"
        Optional = 2,  // "needs an AI provider (off by default)"
    };
    Kind kind = Kind::Ready;
    std::string_view milestone;  // "M4" to "M13" when Planned, else empty

    friend constexpr bool operator==(const ToolStatus&, const ToolStatus&) = default;
};

struct Tool {
    ToolStatus status;
    std::string_view label;
    std::string_view icon;
    std::string_view command;  // area.action
    // Further command ids the button stands for (a decoration's update and
    // remove); empty for most tools.
    std::span<const std::string_view> related_commands;
};

struct ToolSection {
    std::string_view title;
    std::span<const Tool> tools;
};

struct ToolGroup {
    ToolStatus status;
    std::string_view id;
    std::string_view title;
    std::string_view icon;
    std::span<const ToolSection> sections;
    std::optional<std::string_view> badge;
    std::uint32_t accent = 0;  // 0xRRGGBB
};

// The 23 groups in the order the workbench shows them.
std::span<const ToolGroup> tool_groups();

// The group whose id equals `id` byte for byte; null for any other text.
const ToolGroup* tool_group(std::string_view id);

}  // namespace ts::engine
