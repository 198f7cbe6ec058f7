/*
 * Hands a command row to the engine in the engine's own terms, so that its rules decide both
 * whether the command is enabled and what its menu label says. Both questions build the row afresh
 * through the same conversion and pass the engine's sessions with an optional document. The
 * conversion looks up the requirement by its numeric value, so the table has to follow the order
 * of Requirement. A table that is too short would still compile, with the rest value-initialised.
 */
#include "ui/command_rules/session_queries.hpp"

#include <array>

#include "engine/command_availability.hpp"
#include "engine/permission_queries.hpp"
#include "ui/command_table/command_table.hpp"

namespace ts::ui {

namespace {

using engine::CommandRequirement;

// The engine's byte for each class, in the order of Requirement.
constexpr std::array<CommandRequirement, kRequirementCount> kEngineRequirement{
    CommandRequirement::HasHeaderFooter, CommandRequirement::HasWatermark,
    CommandRequirement::HasBackground,   CommandRequirement::Always,
    CommandRequirement::HasDocument,     CommandRequirement::PageChanges,
    CommandRequirement::Modify,          CommandRequirement::Annotate,
    CommandRequirement::Copy,            CommandRequirement::FillForms,
    CommandRequirement::ModifyComments,  CommandRequirement::ModifyForms,
    CommandRequirement::ModifyRedactions, CommandRequirement::Protect,
    CommandRequirement::RemoveProtection, CommandRequirement::Unlock,
    CommandRequirement::Undo,            CommandRequirement::Redo,
    CommandRequirement::CoverLayout,
};

engine::CommandRow engine_row(const CommandEntry& entry) {
    // Stays empty for a command without a shortcut. The fields are passed by position: key,
    // command, shift, ctrl.
    std::optional<engine::CommandShortcut> shortcut;
    if (entry.shortcut) {
        shortcut = engine::CommandShortcut{entry.shortcut->key, entry.shortcut->command,
                                           entry.shortcut->shift, entry.shortcut->ctrl};
    }
    // HeaderFooterPresent, for example, has value 0 and so becomes HasHeaderFooter.
    return {entry.id, entry.label, shortcut,
            kEngineRequirement[static_cast<std::size_t>(entry.requirement)]};
}

}  // namespace

bool requirement_met(const CommandEntry& entry, const engine::Engine& engine,
                     std::optional<engine::DocumentId> document) {
    return engine::command_enabled(engine_row(entry), engine.sessions, document);
}

bool session_has_full_permissions(const engine::Session& session) {
    return engine::has_full_permissions(session);
}

std::string menu_label(const CommandEntry& entry, const engine::Engine& engine,
                       std::optional<engine::DocumentId> document) {
    return engine::command_label(engine_row(entry), engine.sessions, document);
}

}  // namespace ts::ui
