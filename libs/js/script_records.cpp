/*
 * Turns what a run lost to its limits into readable notes, and shortens an overlong result text
 * with a note of its own.
 */
#include "js/script_records.hpp"

#include <fmt/format.h>

#include "js/script_host.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

// Reads the counters without resetting them, so asking twice gives the same notes. The second
// number is the excess alone: 10,001 separate changes read as "1 more".
std::vector<std::string> take_limit_notes(const ScriptHost& host) {
    std::vector<std::string> notes;
    if (host.changes_dropped) {
        notes.push_back(fmt::format("the script made more than {} changes; {} more were left out",
                                    kMaxEffects, host.changes_dropped));
    }
    if (host.messages_dropped) {
        notes.push_back(
            fmt::format("the script showed more than {} messages; {} more were left out",
                        kMaxMessages, host.messages_dropped));
    }
    if (host.console_lines_dropped) {
        notes.push_back(
            fmt::format("the script printed more than {} console lines; {} more were left out",
                        kMaxConsoleLines, host.console_lines_dropped));
    }
    if (host.values_cut) {
        notes.push_back(
            fmt::format("the script set {} value(s) longer than {} characters; they were cut",
                        host.values_cut, kMaxValueChars));
    }
    return notes;
}

void cut_result_text(ScriptRunResult& result) {
    // A run that failed or gave undefined has no text and gets no note, and neither does a text of
    // exactly the limit.
    if (!result.result_text) return;
    CutText cut = cut_text(*result.result_text);
    if (!cut.cut) return;
    result.result_text = std::move(cut.text);
    result.notes.push_back(fmt::format(
        "the script's result was longer than {} characters; it was cut", kMaxValueChars));
}

}  // namespace ts::js
