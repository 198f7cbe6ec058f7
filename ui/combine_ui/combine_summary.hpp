#pragma once
// The line under the Combine list: files, chosen pages and bytes, and in red
// how many files need attention.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/combine_ui/combine_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct CombineSummary {
    std::string text;  // "{files} · {pages} · {size}"
    std::uint64_t attention = 0;
};
CombineSummary combine_summary(const std::vector<CombineEntry>& files,
                               const std::vector<PageSelection>& page_selections);

void combine_summary_line(const std::vector<PageSelection>& page_selections,
                          const std::vector<CombineEntry>& files, const ThemePalette& palette);
void attention_label(std::uint64_t count);

}  // namespace ts::ui
