/*
 * Looks command ids up in the engine's tool catalog, either to tell whether a tool names an id or
 * to word a sentence about that tool's status. Each lookup walks the nested groups, sections and
 * tools in order and stops at the first equal id. Nothing is cached, so a lookup for an unknown id
 * costs a full walk.
 */
#include "ui/commands/catalog_lookup.hpp"

#include "engine/tool_catalog.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// Returns a pointer into the catalog, or null for an unknown id. The caller may use it only while
// the catalog's own storage lives.
const engine::Tool* find_tool(std::string_view id) {
    for (const engine::ToolGroup& group : engine::tool_groups()) {
        for (const engine::ToolSection& section : group.sections) {
            for (const engine::Tool& tool : section.tools) {
                if (tool.command == id) return &tool;
            }
        }
    }
    return nullptr;
}

}  // namespace

bool catalog_group_has_command(const CommandEntry& entry, const engine::ToolGroup& group) {
    for (const engine::ToolSection& section : group.sections) {
        for (const engine::Tool& tool : section.tools) {
            if (tool.command == entry.id) return true;
        }
    }
    return false;
}

bool catalog_has_command(const CommandEntry& entry) {
    for (const engine::ToolGroup& group : engine::tool_groups()) {
        if (catalog_group_has_command(entry, group)) return true;
    }
    return false;
}

std::string catalog_availability_text(std::string_view id) {
    const std::string command(id);
    const engine::Tool* tool = find_tool(id);
    if (tool && tool->status.kind == engine::ToolStatus::Kind::Ready)
        return command_available_text(id);
    if (tool && tool->status.kind == engine::ToolStatus::Kind::Planned)
        return fill_placeholders(tr("`{command}` ships in milestone {m}"),
                                 {{"command", command}, {"m", tool->status.milestone}});
    if (tool && tool->status.kind == engine::ToolStatus::Kind::Optional)
        return fill_placeholders(tr("`{command}` needs an AI provider (off by default)"),
                                 {{"command", command}});
    // Both an unknown id and a tool of another status kind end here, which is why the checks above
    // test the pointer first.
    return fill_placeholders(tr("`{command}` is not available yet"), {{"command", command}});
}

std::string command_available_text(std::string_view id) {
    return fill_placeholders(tr("`{command}` is available"), {{"command", std::string(id)}});
}

}  // namespace ts::ui
