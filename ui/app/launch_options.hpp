#pragma once
// Launch options: name and value pairs from the command line or the
// automation channel that put the application into a given state.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct App;
struct AppliedLook;
struct AreaScope;
struct Chrome;
struct CommentToolState;
struct DockState;
struct Documents;
struct Panels;
struct PrintDialogState;
struct SignState;

// The records the options set besides what an area sees.
struct LaunchOptionRecords {
    Chrome& chrome;                   // the palette and the title bar
    AppliedLook& look;                // the theme
    Panels& panels;                   // the tool lists
    DockState& docking;               // the tools panel's side
    CommentToolState& comment_tools;  // the author and the comment tools
    SignState& sign;                  // the dialogs that sign and certify
    PrintDialogState& print_dialog;
    // Runs a command as the menus do (a dialog may need its command first).
    std::function<void(std::string_view id)> run_command;
};

// The App's records for the options.
LaunchOptionRecords launch_option_records(App& app);

// Applies the option; answers its refusal (English) and then changes nothing.
std::optional<std::string> apply_launch_option(const AreaScope& scope,
                                               const LaunchOptionRecords& records,
                                               std::string_view name, std::string_view value);

// An option whose value is taken but brought into range (a page number beyond
// the document, a zoom beyond what the view draws) says how, for the start-up
// log, so that a user who typed it learns what happened; nothing when it is
// used as given (or refused: the refusal is the option's own answer). Read
// before the option is applied.
std::optional<std::string> launch_option_adjustment(const Documents& documents,
                                                    std::string_view name,
                                                    std::string_view value);

}  // namespace ts::ui
