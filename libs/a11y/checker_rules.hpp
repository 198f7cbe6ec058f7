#pragma once
// The accessibility checker's fixed catalog: 32 rules in seven categories,
// with the texts every reader of a report shows, and the options a caller
// chooses pages and rules with.
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace ts::a11y {

inline constexpr std::uint8_t kCheckerRuleCount = 32;
inline constexpr std::uint8_t kRuleCategoryCount = 7;

struct CheckerOptions {
    // Absent: every page in page order. Present: this order; indexes past
    // the last page are dropped, repetitions kept.
    std::optional<std::vector<std::uint64_t>> pages;
    // A rule runs exactly when its index is here; 32 and above are ignored.
    std::set<std::uint8_t> rules;
};

// Every rule but 7 (Color contrast), every page.
CheckerOptions default_checker_rules();

// Lookups by rule index 0 to 31; an index out of range gives an empty text
// (and category 0).
std::uint8_t rule_category(std::uint8_t rule);
std::string_view rule_label(std::uint8_t rule);
std::string_view rule_name(std::uint8_t rule);
std::string_view rule_help(std::uint8_t rule);
// Category 0 to 6.
std::string_view rule_category_name(std::uint8_t category);

}  // namespace ts::a11y
