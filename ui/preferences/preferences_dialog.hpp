#pragma once
// The body of the Preferences dialog. There is no Apply or Cancel: every
// control writes its setting (or runs its command or engine call) at once,
// and the periodic settings save stores whatever the fields hold.
#include <optional>
#include <span>
#include <string_view>

#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct AppliedLook;
struct Chrome;
struct CommentToolState;
struct DockState;

// The records of other areas whose settings the dialog shows.
struct PreferencesRecords {
    DockState& docking;
    Chrome& chrome;
    CommentToolState& comment_tools;
    const AppliedLook& look;
};

// What the dialog answered in one frame: OK pressed, and the theme command
// one of its controls chose, for the caller to run at once.
struct PreferencesAnswer {
    bool ok = false;
    std::optional<std::string_view> command;
};

// Drawn by the dialog hub once per frame while the dialog is open.
PreferencesAnswer show_preferences_dialog(const PreferencesRecords& records,
                                          const AreaScope& scope, const ThemePalette& palette);

// The dialog in the program: its body in a scroll area, OK closing it and a
// theme command running once the window is drawn.
std::span<const DialogEntry<PreferencesRecords>> preferences_dialogs();

}  // namespace ts::ui
