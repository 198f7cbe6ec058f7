#pragma once
// The grid rows of the page numbering dialog: the page range, the
// numbering style, the prefix and the start number.
#include <cstdint>
#include <string>

#include "organize/page_labels.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

inline constexpr std::uint32_t kMaxLabelStart = 99999;

// What the style drop-down shows for a style ("1, 2, 3", …, "None (prefix
// only)" translated).
std::string page_label_style_text(organize::PageLabelStyle style);

// The four rows inside the caller's two-column table.
void page_label_rows(std::uint64_t& first_page, std::uint64_t& last_page,
                     organize::PageLabelStyle& style, std::string& prefix, std::uint32_t& start,
                     std::uint64_t page_count, Color32 secondary_text);

// The "Pages" field: first "to" last "of {name}".
void page_range_row(std::uint64_t& first_page, std::uint64_t& last_page, std::uint64_t page_count,
                    Color32 secondary_text);

// The style drop-down's list: decimal, lower and upper roman, lower and
// upper letters, prefix only.
void page_label_style_choices(organize::PageLabelStyle& style);

}  // namespace ts::ui
