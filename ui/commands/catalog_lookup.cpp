#include "ui/commands/catalog_lookup.hpp"

#include "engine/tool_catalog.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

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
    const engine::Tool* tool = find_tool(id);
    if (!tool) return std::string(tr("is not available yet"));
    switch (tool->status.kind) {
        case engine::ToolStatus::Kind::Ready:
            return std::string(tr("is available"));
        case engine::ToolStatus::Kind::Planned:
            return fill_placeholders(tr("ships in milestone {m}"), {{"m", tool->status.milestone}});
        case engine::ToolStatus::Kind::Optional:
            return std::string(tr("needs an AI provider (off by default)"));
    }
    return std::string(tr("is not available yet"));
}

}  // namespace ts::ui
