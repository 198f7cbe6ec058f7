#pragma once
// The header row of a page group, the "More options" popup body of the
// comments panel, and the sort choice of the comment summary.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "annot/comment_list.hpp"
#include "ui/canvas/comment_key.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The order of the comment summary document.
enum class SummarySortOrder : std::uint8_t { Page = 0, Author, Date, Type };

// The chevron, "Page {label}" and the count; true when the chevron or the
// label was clicked.
bool page_group_header(bool expanded, std::span<const PageInfo> pages, std::uint64_t page,
                       const ThemePalette& palette, std::size_t count);
void page_group_count(std::size_t count, const ThemePalette& palette);

// Every comment's page (replies too), ascending, each once.
std::vector<std::uint64_t> all_comment_pages(std::span<const annot::CommentRecord> records);

// The sort radio buttons, the collapse entries in page order, and the four
// commands; `chosen_command` gets the id of the command picked.
void comments_options_menu(CommentSortMode& sort_mode, std::vector<std::uint64_t>& collapsed_pages,
                           std::span<const annot::CommentRecord> records, bool comments_hidden,
                           std::optional<std::string>& chosen_command);

// "Sort comments by:" with its drop-down; true when the order changed.
bool summary_sort_row(SummarySortOrder& order);
bool summary_sort_choices(SummarySortOrder& order);

}  // namespace ts::ui
