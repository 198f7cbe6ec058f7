#pragma once
// Whether a row of the interface's command table may run now, the label its
// menu entry shows and the text of its shortcut.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"

namespace ts::engine {

// When a command is available. The numbers are the bytes of the command
// table; 13 is not used.
enum class CommandRequirement : std::uint8_t {
    HasHeaderFooter = 0,  // the program's own decorations, one value per kind
    HasWatermark = 1,
    HasBackground = 2,
    Always = 3,
    HasDocument = 4,
    PageChanges = 5,
    Modify = 6,
    Annotate = 7,
    Copy = 8,
    FillForms = 9,
    ModifyComments = 10,
    ModifyForms = 11,
    ModifyRedactions = 12,
    Protect = 14,
    RemoveProtection = 15,
    Unlock = 16,
    Undo = 17,  // also marks revert
    Redo = 18,
    CoverLayout = 19,
};

// The key text and its modifiers. `primary` is Ctrl (the command key in
// symbol style); `control` is the control key of symbol style.
struct CommandShortcut {
    std::string_view key;
    bool primary = false;
    bool shift = false;
    bool control = false;
};

// One row of the command table as these queries read it.
struct CommandRow {
    std::string_view id;  // area.action, such as "file.open"
    std::string_view label;
    std::optional<CommandShortcut> shortcut;
    CommandRequirement requirement = CommandRequirement::Always;
};

// By the row's requirement for the session of `active`; without an id, or
// when no session has it, only Always rows are enabled.
bool command_enabled(const CommandRow& row, const std::vector<Session>& sessions,
                     std::optional<DocumentId> active);

// "Undo {}" / "Redo {}" with the newest history step's label for edit.undo
// and edit.redo on an editable session with history; else the row's label.
std::string command_label(const CommandRow& row, const std::vector<Session>& sessions,
                          std::optional<DocumentId> active);

// "⌃⇧⌘K" in symbol style, "Ctrl+Shift+K" in text style.
std::string format_shortcut(const CommandShortcut& shortcut, bool symbols);

}  // namespace ts::engine
