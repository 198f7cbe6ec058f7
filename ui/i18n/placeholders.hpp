#pragma once
// "{name}" placeholders of interface texts: their names, and filling them in.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ts::ui {

using PlaceholderValue = std::pair<std::string_view, std::string_view>;

// Names of every "{...}" span, sorted bytewise, duplicates kept. A "{"
// without a later "}" ends the scan.
std::vector<std::string_view> placeholder_names(std::string_view text);

// Whether two sorted name lists of equal length are equal.
bool same_placeholders(const std::vector<std::string_view>& a,
                       const std::vector<std::string_view>& b);

// Replaces each "{name}" by the first value of that name; unknown names and
// a "{" with no later "}" stay as written. Values are not filled again.
std::string fill_placeholders(std::string_view text_template,
                              std::initializer_list<PlaceholderValue> values);
std::string fill_placeholders(std::string_view text_template,
                              const std::vector<PlaceholderValue>& values);

}  // namespace ts::ui
