#pragma once
// Stand-in for the accessibility checker: the short names of its rules, by
// rule number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts::engine {

std::optional<std::string_view> accessibility_rule_label(std::uint32_t rule);

}  // namespace ts::engine
