#pragma once
// The constant table of every command the interface can run: the menus, the
// palette, the keyboard shortcuts and the dispatcher all read it.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ts::ui {

struct Shortcut {
    std::string_view key;  // the toolkit's key name: "O", "3", "Tab", "[", "]", ","
    bool command = false;  // Ctrl here, the Command key on macOS
    bool shift = false;
    bool ctrl = false;  // the Control key on every platform
};

// When a command is available, in this order.
enum class Requirement : std::uint8_t {
    HeaderFooterPresent,
    WatermarkPresent,
    BackgroundPresent,
    Always,
    Document,
    PageChanges,
    ContentChanges,
    Annotate,
    CopyContent,
    FillForms,
    CommentsPresent,
    FormFieldsPresent,
    RedactionMarksPresent,
    Protect,
    Encrypted,
    Restricted,
    CanUndo,
    CanRedo,
    TwoPageView,
};
inline constexpr std::size_t kRequirementCount = 19;

struct CommandEntry {
    std::optional<std::string_view> menu;  // "File", "Edit", "Pages", "View" or "Help"
    std::string_view id;
    std::string_view label;  // English
    std::string_view icon;
    std::optional<Shortcut> shortcut;
    Requirement requirement = Requirement::Always;
    bool while_typing = true;  // the shortcut fires while a text field has the keyboard
};

// Every row, in table order.
std::span<const CommandEntry> command_table();

// The row whose id equals `id` byte for byte; nullptr when none.
const CommandEntry* find_command(std::string_view id);

// The shortcut as the interface language writes it: "Ctrl+Shift+S"; on
// macOS the symbol form "⇧⌘S".
std::string shortcut_text(ImGuiContext* context, const Shortcut& shortcut);

// Whether the toolkit reports macOS (Linux and Windows write shortcuts alike).
bool toolkit_reports_macos(ImGuiContext* context);

}  // namespace ts::ui
