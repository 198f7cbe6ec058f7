/*
 * Keeps the built-in code sets and turns a choice from one set into a single line of text,
 * checking the whole choice before any text is built.
 */
#include "redact/reason_codes.hpp"

#include <algorithm>

namespace ts::redact {

std::span<const ReasonCodeSet> builtin_reason_code_sets() {
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // between calls.
    static const std::vector<ReasonCodeSet> sets = {
        {"foia",
         "U.S. FOIA",
         {"(b)(1)(A)", "(b)(1)(B)", "(b)(2)", "(b)(3)(A)", "(b)(3)(B)", "(b)(4)", "(b)(5)",
          "(b)(6)", "(b)(7)(A)", "(b)(7)(B)", "(b)(7)(C)", "(b)(7)(D)", "(b)(7)(E)", "(b)(7)(F)",
          "(b)(8)", "(b)(9)"}},
        {"privacy-act",
         "U.S. Privacy Act",
         {"(d)(5)", "(j)(1)", "(j)(2)", "(k)(1)", "(k)(2)", "(k)(3)", "(k)(4)", "(k)(5)", "(k)(6)",
          "(k)(7)"}},
    };
    return sets;
}

std::expected<std::string, std::string_view> join_reason_codes(
    const ReasonCodeSet& set, std::span<const std::string> chosen) {
    for (const std::string& code : chosen) {
        if (std::find(set.codes.begin(), set.codes.end(), code) == set.codes.end()) {
            // The view points into the caller's `chosen` strings, which must outlive the error.
            return std::unexpected(std::string_view(code));
        }
    }
    std::string text;
    for (const std::string& code : set.codes) {
        // Walking the set, not the choice, gives the set's order and drops repeats.
        if (std::find(chosen.begin(), chosen.end(), code) == chosen.end()) continue;
        if (!text.empty()) text += ", ";
        text += code;
    }
    return text;
}

}  // namespace ts::redact
