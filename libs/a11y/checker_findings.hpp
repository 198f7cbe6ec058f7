#pragma once
// What the accessibility checker reports: one result per rule, each with the
// findings that explain a failure. A finding carries its English text and
// the template with named arguments it was filled from, so a reader can
// show it in another language.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"

namespace ts::a11y {

// Findings kept per rule; a rule with more gets one closing finding.
inline constexpr std::size_t FINDING_LIMIT = 200;

enum class RuleStatus : std::uint8_t { Passed = 0, Failed = 1, NeedsManualCheck = 2, Skipped = 3 };

using FindingArgument = std::pair<std::string, std::string>;  // ("{p}", "3")

struct CheckerFinding {
    std::string text;       // the template filled
    std::string template_;  // one of the program's constant texts
    std::vector<FindingArgument> arguments;
    std::optional<std::uint64_t> page;  // 0-based
    std::optional<cos::Rect> area;      // normalised, in the page's default user space
    std::optional<cos::Reference> object;
};

struct RuleResult {
    std::uint8_t rule = 0;
    RuleStatus status = RuleStatus::Skipped;
    std::vector<CheckerFinding> findings;
};

// Exactly 32 results, the one at position i for rule i.
struct CheckerReport {
    std::vector<RuleResult> results;
};

// English text to the interface language.
using Translate = std::function<std::string(std::string_view english)>;

// Each "{name}" is replaced by the first argument of that placeholder; a
// placeholder without one stays as written, and so does the rest after a
// "{" without a "}". Inserted values are not searched again.
std::string fill_template(std::string_view text, const std::vector<FindingArgument>& arguments);
// Every "{what}" replaced, left to right.
std::string replace_what(std::string_view text, std::string_view replacement);

std::vector<CheckerFinding> single_finding(std::string_view text);
// A finding whose template holds "{what}": the what text goes in first, then
// the arguments; ("{what}", what) is appended to the arguments.
CheckerFinding make_what_finding(std::optional<std::uint64_t> page, std::string_view text,
                                 std::string_view what, std::vector<FindingArgument> arguments);
// The finding in the interface language: template and what text translated,
// every other argument as it is.
std::string fill_finding_text(const CheckerFinding& finding, const Translate& translate);

// The entry as a text string (a reference followed), trimmed; none when it
// is missing, no string, or blank.
std::optional<std::string> dict_get_text(const cos::Document& document, const cos::Dictionary& dict,
                                         std::string_view key);

}  // namespace ts::a11y
