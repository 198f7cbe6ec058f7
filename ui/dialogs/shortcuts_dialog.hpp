#pragma once
// The Keyboard shortcuts dialog: the command table's shortcuts, derived as
// it is drawn so that the list always matches the menus, then the gestures
// and view keys that are not commands.
#include <imgui.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/command_table/command_table.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct ShortcutRow {
    std::string shortcut;
    std::string description;
    bool operator==(const ShortcutRow&) const = default;
};

inline constexpr std::size_t kFixedShortcutRows = 15;

// One row per entry with a shortcut, in table order; labels translated,
// every trailing "…" removed.
std::vector<ShortcutRow> shortcut_rows(std::span<const CommandEntry> table, ImGuiContext* context);

// "a / b".
std::string shortcut_pair_text(std::string_view a, std::string_view b);

// The fifteen rows that are not commands.
std::vector<ShortcutRow> fixed_shortcut_rows(ImGuiContext* context);

// The heading and the two-column grid "keys" in its scroll area.
void shortcuts_body(ImGuiContext* context);

// The dialog, with its Close; it keeps nothing in the dialogs' record.
std::span<const DialogEntry<Dialogs>> shortcuts_dialogs();

}  // namespace ts::ui
