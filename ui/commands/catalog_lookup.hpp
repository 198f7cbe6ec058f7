#pragma once
// What the tool catalog says about a command id.
#include <string>
#include <string_view>

namespace ts::engine {
struct ToolGroup;
}

namespace ts::ui {

struct CommandEntry;

// Whether a tool of the group names the entry's command, byte for byte.
bool catalog_group_has_command(const CommandEntry& entry, const engine::ToolGroup& group);

// Whether any catalog group has a tool for the entry's command.
bool catalog_has_command(const CommandEntry& entry);

// For an id that is no command, the sentence that says whether its tool is
// available ("`{command}` is available", "... ships in milestone {m}",
// "... needs an AI provider (off by default)", "... is not available yet"),
// translated.
std::string catalog_availability_text(std::string_view id);
// "`{command}` is available", translated.
std::string command_available_text(std::string_view id);

}  // namespace ts::ui
