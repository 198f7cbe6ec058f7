#pragma once
// Which comments the comments panel lists and in what order: the search,
// the five filters, the sort modes, and the values the filter menu offers.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "ui/canvas/comment_threads.hpp"
#include "ui/comments/comments_panel_state.hpp"

namespace ts::ui {

// The folded query occurs in the folded author, contents or kind name.
bool comment_matches_search(const annot::CommentRecord& record, std::string_view query);

// A top-level comment that matches the query (itself or one of its replies)
// and whose values none of the hidden lists holds.
bool comment_passes_filters(const annot::CommentRecord& record,
                            std::optional<std::string_view> query, const CommentsPanelState& state,
                            const CommentsDocument& document);

// The strict orders of the Author, Type and Colour modes.
bool author_sort_less(const annot::CommentRecord& a, const annot::CommentRecord& b);
bool type_sort_less(const annot::CommentRecord& a, const annot::CommentRecord& b);
bool colour_sort_less(const annot::CommentRecord& a, const annot::CommentRecord& b);
// Newest first by the date text; undated after every dated one.
bool date_sort_less(const annot::CommentRecord& a, const annot::CommentRecord& b);

// Sorts positions in `records` stably by the mode; Page keeps them.
void sort_listed_comments(std::vector<std::size_t>& listed,
                          std::span<const annot::CommentRecord> records, CommentSortMode mode);

struct ColourChoice {
    std::string key;  // colour_key
    std::optional<std::array<float, 3>> colour;
};

// The values of the top-level comments, each sorted byte for byte and once.
struct CommentChoices {
    std::vector<std::string> types;
    std::vector<std::string> authors;   // "" for comments without author
    std::vector<ColourChoice> colours;  // a key keeps its first comment's colour
};
CommentChoices comment_filter_choices(std::span<const annot::CommentRecord> records);

// Some hidden list is not empty.
bool any_comment_filter(const CommentsPanelState& state);

}  // namespace ts::ui
