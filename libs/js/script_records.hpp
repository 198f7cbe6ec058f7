#pragma once
// The records that cross the boundary of form scripting: the request for one
// run, the session thread's messages, the result of a run and the effects in
// which a run hands back everything it changed or asked for. They live in
// memory only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "js/script_node.hpp"

namespace ts::js {

struct ScriptHost;

// What the session copies into each of its threads.
struct ScriptHostInfo {
    std::string title;
    std::uint64_t current_page = 0;  // from 0
    std::uint64_t page_count = 0;
};

struct ScriptDuration {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    bool operator==(const ScriptDuration&) const = default;
};

struct ScriptRunRequest {
    ScriptNode root;
    std::string source;
    std::string event_name;  // "click", "change", "enter", "exit", ...
    std::string this_path;
    std::string new_text;
    std::string prev_text;
    ScriptDuration time_limit;
    std::uint64_t loop_limit = 0;
    std::uint64_t depth_limit = 0;
    bool formcalc = false;
};

enum class EffectKind : std::uint8_t {
    ValueChange = 0,
    PresenceChange = 1,
    AccessChange = 2,
    InstanceAdded = 3,
    InstanceRemoved = 4,
    Message = 5,
    ResetData = 6,
    Print = 7,
    Save = 8,
    OpenLink = 9,
    SetFocus = 10,
    Beep = 11,
    Recalculate = 12,
    Relayout = 13,
};

// One recorded change or request. path: kinds 0 to 4 and 10; text: the new
// value, presence or access (0 to 2), the message (5), the address (9);
// names: the fields to reset (6; empty means every field).
struct ScriptEffect {
    EffectKind kind = EffectKind::Beep;
    std::string path;
    std::string text;
    std::vector<std::string> names;
    bool operator==(const ScriptEffect&) const = default;
};

struct ScriptRunResult {
    std::vector<ScriptEffect> effects;
    std::vector<std::string> console_lines;
    std::vector<std::string> notes;
    std::optional<std::string> error;
    std::optional<std::string> result_text;
    bool abandoned = false;
    std::optional<bool> verdict;
};

struct SessionReady {};
struct SessionStarted {};
struct SessionFinished {
    std::unique_ptr<ScriptRunResult> result;
};
using SessionMessage = std::variant<SessionReady, SessionStarted, SessionFinished>;

// The notes for the host's limit counters that are not zero, in their fixed
// order.
std::vector<std::string> take_limit_notes(const ScriptHost& host);

// Cuts result_text to 65,536 characters and appends the note saying so.
void cut_result_text(ScriptRunResult& result);

}  // namespace ts::js
