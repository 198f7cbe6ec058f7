#pragma once
// The plain text of a Compare Report: the counts, then every change with
// its pages and texts.
#include <span>
#include <string>
#include <string_view>

#include "compare/text_diff.hpp"

namespace ts::compare {

std::string compare_report_text(std::span<const TextChange> changes, std::string_view old_name,
                                std::string_view new_name);

}  // namespace ts::compare
