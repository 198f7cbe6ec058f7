#pragma once
// From a command id to its effect: availability, refusal notices, the pages
// a command acts on, and the tool launchers' entry point.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"

namespace ts::ui {

struct App;
struct CombineState;
struct CommandEntry;
struct Documents;
struct DocumentTab;
struct Requests;
enum class Requirement : std::uint8_t;

// Whether the row may run now.
bool can_run_command(const Documents& documents, const CombineState& combine,
                     const CommandEntry& entry);

// The notice that tells why a command of `requirement` is refused now.
std::string command_refusal(Documents& documents, Requirement requirement);

// Finds, checks and runs the command. False for an unknown id (nothing else
// happens), for a refused command (only the notice changes), and where a
// handler's own result says so (Copy, Previous and Next view).
bool run_command(App& app, std::string_view id);

// The tool launchers' entry point: explains an id that is no command, asks
// for a file first when the command needs a document and none is open, and
// otherwise runs the command.
void explain_command(App& app, std::string_view id);

// Makes the permissions-password request for the active document; after the
// restrictions are lifted `then_run` runs on it.
void ask_permissions_password(Documents& documents, Requests& requests,
                              std::optional<std::string> then_run);

std::string copy_refused_text();

// Pages the command acts on: the active tab's selection in ascending order,
// else its current page; empty without an active tab.
std::vector<std::uint64_t> target_pages(const Documents& documents);

}  // namespace ts::ui
