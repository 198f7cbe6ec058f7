#pragma once
// Stand-in for the dialogs until they land: the dialog kind and the prompts.
#include <cstdint>

namespace ts::ui {

struct App;
class ShellContext;

// The one modal dialog: one of 45 kinds; Properties (2), Marks (9) and
// Export (10) carry a payload byte.
struct DialogKind {
    static constexpr std::uint8_t kProperties = 2;
    static constexpr std::uint8_t kMarks = 9;
    static constexpr std::uint8_t kExport = 10;
    static constexpr std::uint8_t kJsConsole = 35;
    static constexpr std::uint8_t kPropertiesSecurity = 2;  // payloads of Properties
    static constexpr std::uint8_t kPropertiesAdvanced = 4;
    std::uint8_t kind = 0;
    std::uint8_t payload = 0;
};

void show_permissions_password_prompt(App& app, ShellContext& context);

}  // namespace ts::ui
