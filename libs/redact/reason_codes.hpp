#pragma once
// Reason-code sets for the overlay text of a redaction mark.
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ts::redact {

struct ReasonCodeSet {
    std::string id;
    std::string label;
    std::vector<std::string> codes;  // in the order an overlay text lists them
};

// The built-in sets: "foia", then "privacy-act".
std::span<const ReasonCodeSet> builtin_reason_code_sets();

// The chosen codes in the set's order, each once, joined with ", "; empty
// for no choice. A chosen code the set lacks is rejected by name.
std::expected<std::string, std::string_view> join_reason_codes(const ReasonCodeSet& set,
                                                               std::span<const std::string> chosen);

}  // namespace ts::redact
