/*
 * Turns an accessibility rule number into its short name by indexing a fixed table.
 */
#include "engine/adapters/a11y.hpp"

#include <array>

namespace ts::engine {
namespace {

// The position is the rule number, so inserting or reordering entries renumbers the rules after
// them.
constexpr std::array<std::string_view, 32> kRuleLabels = {
    "Accessibility permission flag",
    "Image-only PDF",
    "Tagged PDF",
    "Logical Reading Order",
    "Primary language",
    "Title",
    "Bookmarks",
    "Color contrast",
    "Tagged content",
    "Tagged annotations",
    "Tab order",
    "Character encoding",
    "Tagged multimedia",
    "Screen flicker",
    "Scripts",
    "Timed responses",
    "Navigation links",
    "Tagged form fields",
    "Field descriptions",
    "Figures alternate text",
    "Nested alternate text",
    "Associated with content",
    "Hides annotation",
    "Other elements alternate text",
    "Rows",
    "TH and TD",
    "Headers",
    "Regularity",
    "Summary",
    "List items",
    "Lbl and LBody",
    "Appropriate nesting",
};

}  // namespace

// Numbers run from 0 to 31; 32 and above give no label. The view points at a string literal and
// stays valid for the whole run.
std::optional<std::string_view> accessibility_rule_label(std::uint32_t rule) {
    if (rule >= kRuleLabels.size()) return std::nullopt;
    return kRuleLabels[rule];
}

}  // namespace ts::engine
