#pragma once
// The engine's answers the commands need: whether a row's requirement holds
// for the active document, and the label a menu shows for a row.
#include <optional>
#include <string>

#include "engine/engine.hpp"

namespace ts::ui {

struct CommandEntry;

bool requirement_met(const CommandEntry& entry, const engine::Engine& engine,
                     std::optional<engine::DocumentId> document);

// No security handler, full access, or every user permission granted.
bool session_has_full_permissions(const engine::Session& session);

// "Undo {step}" and "Redo {step}" while the document has such a step, else
// the row's own label (English).
std::string menu_label(const CommandEntry& entry, const engine::Engine& engine,
                       std::optional<engine::DocumentId> document);

}  // namespace ts::ui
