/*
 * Finds no command for any id and builds a row's shortcut text from its modifier fields and key.
 */
#include "ui/standins/command_table.hpp"

#include <string>

#include "ui/i18n/translate.hpp"

namespace ts::ui {

// Until the command table exists no command is found.
const CommandEntry* find_command(std::string_view) { return nullptr; }

std::string shortcut_text(ImGuiContext*, const CommandEntry& entry) {
    std::string text;
    const auto add = [&text](std::string_view part) {
        if (!text.empty()) text += '+';
        text += part;
    };
    // The order here is the order shown; with command 0 and ctrl 2 no Ctrl is added.
    if (entry.command != 0 || entry.ctrl == 1) add(tr_ctx("key", "Ctrl"));
    if (entry.shift != 0) add(tr_ctx("key", "Shift"));
    if (entry.key) add(tr_ctx("key", *entry.key));
    return text;
}

}  // namespace ts::ui
