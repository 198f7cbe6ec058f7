#pragma once
// The shell's own steps whose features come later (launch options, drops and picks,
// timers, the mode bar and the palette list): named, with neutral bodies.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

struct App;
class ShellContext;

// Returns the refusal text, none when applied.
std::optional<std::string> apply_launch_option(App& app, std::string_view name,
                                               std::string_view value);
std::optional<std::string> convert_launch_inputs(App& app, const std::vector<std::string>& files);

void run_automation_requests(App& app, ShellContext& context);
void poll_updates_and_printing(App& app);

// The mode bar's content.
void show_mode_bar(App& app, unsigned separator_colour);

// One row of the command palette.
struct PaletteEntry {
    std::string label;
    std::optional<std::string> group;  // a tool group to open
    std::optional<std::string> item;   // a command or tool id to explain
    bool enabled = true;
};
std::vector<PaletteEntry> palette_entries(const App& app, std::string_view query_key);
struct PalettePick {
    std::optional<std::string> group;
    std::optional<std::string> item;
};
// The palette list: search field and rows; fills `pick` on a choice.
void show_palette_list(App& app, const std::vector<PaletteEntry>& entries, std::size_t selected,
                       std::optional<PalettePick>& pick);
// The folded search key of a text.
std::string fold_case(std::string_view text);
void select_current_page(App& app);

}  // namespace ts::ui
