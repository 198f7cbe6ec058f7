#pragma once
// One script run on the session thread: the source checks, Started at the
// right moment, FormCalc or JavaScript over a fresh ScriptHost, and the
// result with its effects, console lines and limit notes. Nothing of a run
// outlives it.
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "js/script_records.hpp"

namespace ts::js {

inline constexpr std::size_t kMaxScriptSource = 262144;
inline constexpr std::size_t kMaxSourceBrackets = 64;
inline constexpr std::size_t kMaxSourceUnaryRun = 64;
inline constexpr std::size_t kMaxSourceQuestionMarks = 4096;

// A JavaScript run's own deadline comes this long after the time limit
// that the session counts from Started, so that the session's answer is the
// one given; the run's own limit stops a run that nobody cancels.
inline constexpr std::chrono::seconds kOwnDeadlineGrace{1};

using SendStarted = std::function<void()>;

// The run of one request; never fails as a call. cancel, when set by the
// caller, stops the script at its next limit check.
ScriptRunResult run_script_request(const ScriptRunRequest& request, const ScriptHostInfo& info,
                                   const SendStarted& send_started,
                                   const std::atomic<bool>* cancel = nullptr);

ScriptRunResult run_javascript(std::string_view source, const ScriptRunRequest& request,
                               const ScriptHostInfo& info, const SendStarted& send_started,
                               const std::atomic<bool>* cancel = nullptr);

// The bracket, unary-operator and question-mark bounds that keep the
// engine's recursive parser within its stack; made before the engine sees
// the source.
bool passes_nesting_check(std::string_view source);

// now + limit; none when the clock cannot represent the sum.
std::optional<std::chrono::steady_clock::time_point> deadline_after(ScriptDuration limit);

// Builds and drops one engine context, once per process.
void warm_up_script_engine();

}  // namespace ts::js
