#pragma once
// Whether a command may run now and the notice when it may not, the pages
// a command acts on, and the permissions-password request that lifts a
// document's restrictions before a command runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace ts::ui {

struct CombineState;
struct CommandEntry;
struct Documents;
struct Requests;
enum class Requirement : std::uint8_t;

// The active document tab's engine session, when one has the tab's document id.
engine::Session* active_session(Documents& documents);

// Whether the row may run now. `image_selected`: the edit tool holds an
// image selected on the active tab, which Copy takes.
bool can_run_command(const Documents& documents, const CombineState& combine,
                     const CommandEntry& entry, bool image_selected);

// The notice that tells why a command of `requirement` is refused now.
std::string command_refusal(Documents& documents, Requirement requirement);

// Makes the permissions-password request for the active document; after the
// restrictions are lifted `then_run` runs on it.
void ask_permissions_password(Documents& documents, Requests& requests,
                              std::optional<std::string> then_run);

std::string copy_refused_text();

// Pages the command acts on: the active tab's selection in ascending order,
// else its current page; empty without an active tab.
std::vector<std::uint64_t> target_pages(const Documents& documents);

}  // namespace ts::ui
