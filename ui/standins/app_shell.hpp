#pragma once
// The shell's own steps whose features come later (opening files, the open
// worker, launch options, drops and picks, keyboard, timers, commands, the
// mode bar and the palette list): named, with neutral bodies.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings/records.hpp"

namespace ts::ui {

struct App;
class ShellContext;

void open_startup_files(App& app, const std::vector<std::string>& files);
void open_paths(App& app, const std::vector<std::string>& paths);
// Returns the refusal text, none when applied.
std::optional<std::string> apply_launch_option(App& app, std::string_view name,
                                               std::string_view value);
std::optional<std::string> convert_launch_inputs(App& app, const std::vector<std::string>& files);

void set_open_worker_context(App& app, ShellContext& context);
void take_open_results(App& app);
void take_pending_page_insertion(App& app);
void take_dropped_files(App& app, ShellContext& context);
void take_open_requests(App& app);
void run_automation_requests(App& app, ShellContext& context);
void handle_quit_and_close(App& app, ShellContext& context);
void run_timers_and_autosave(App& app);
void poll_updates_and_printing(App& app);
void handle_keyboard(App& app, ShellContext& context);
void run_tab_interactions_and_queued_commands(App& app);
void poll_export_progress(App& app);
void take_creation_and_file_picks(App& app);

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
// Runs a command or tells whether a tool can be used.
void explain_command(App& app, std::string_view item_id);
// The folded search key of a text.
std::string fold_case(std::string_view text);
void select_current_page(App& app);

// The documents to reopen: tabs with a file path, in tab order, with their
// current pages (at most 64), and the active tab's path.
LastSession collect_session(const App& app);

// The two layout flags of new documents.
struct PageLayout {
    bool two_pages = false;
    bool continuous = true;
    friend bool operator==(const PageLayout&, const PageLayout&) = default;
};
// "single", "continuous", "two-page", "two-up-single" or "two-up", trimmed,
// in any ASCII case.
std::optional<PageLayout> parse_page_layout(std::string_view text);

}  // namespace ts::ui
