#pragma once
// The rows of the comments panel's list (page-group headers, sort-group
// headers and cards) with the height each had when it was last drawn, kept
// in the panel state from frame to frame so that a frame lays out only the
// rows in view. The rows are rebuilt when the comment list, the search, a
// filter, the order or the collapsed pages change; heights are forgotten
// when the width, the text size or the date style change, and for the
// cards whose selection or edit mode changed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "annot/comment_list.hpp"
#include "ui/canvas/comment_key.hpp"
#include "ui/toolkit/row_column.hpp"

namespace ts::ui {

struct CommentsDocument;
struct CommentsPanelState;
struct CommentSelection;

enum class CommentRowKind : std::uint8_t { PageHeader, GroupHeader, Card };

struct CommentRow {
    CommentRowKind kind = CommentRowKind::Card;
    std::size_t record = 0;  // a card's record; a header's first card's record
    CommentKey key{};        // that record's (page, index)
    bool operator==(const CommentRow&) const = default;
};

// What the rows were built from.
struct CommentRowsSource {
    std::uint64_t records = 0;  // the comment list's index generation
    // The list itself, so that rows never point past a list read again
    // without its index.
    const void* first_record = nullptr;
    std::size_t record_count = 0;
    std::optional<std::string> search;
    std::vector<std::string> hidden_types;
    std::vector<std::string> hidden_authors;
    std::vector<std::string> hidden_statuses;
    std::vector<std::string> hidden_colours;
    std::vector<std::string> hidden_checkmarks;
    std::vector<std::uint64_t> collapsed_pages;
    CommentSortMode sort_mode = CommentSortMode::Page;
    bool operator==(const CommentRowsSource&) const = default;
};

// What the heights were measured with.
struct CommentRowsLook {
    float width = 0;
    float font_size = 0;
    std::string date_pattern;
    const void* date_language = nullptr;
    bool operator==(const CommentRowsLook&) const = default;
};

// A card's state that changes its height: selected, and in edit mode.
struct CommentCardStates {
    std::optional<CommentKey> selected;
    std::optional<CommentKey> edited;
    bool operator==(const CommentCardStates&) const = default;
};

struct CommentRows {
    CommentRowsSource source;
    CommentRowsLook look;
    CommentCardStates cards;
    std::vector<std::size_t> listed;  // the listed comments, in order
    std::vector<CommentRow> rows;
    RowColumn column;  // measured heights for rows drawn, estimates for the others
    std::unordered_map<std::uint64_t, std::size_t> page_counts;  // top-level comments a page
    // The first row in view and how far the view's top lies below its top,
    // so that a change of heights above it does not move what is shown.
    std::optional<CommentRow> anchor;
    float anchor_offset = 0;
};

// The panel state's source of rows this frame.
CommentRowsSource comment_rows_source(const CommentsDocument& document,
                                      const CommentsPanelState& state);

// Brings the rows up to date with the source, the look and the card
// states of the selection; true when the row heights changed, so that the
// view may need to follow its anchor.
bool update_comment_rows(CommentRows& rows, const CommentsDocument& document,
                         const CommentsPanelState& state, const CommentSelection& selection,
                         const CommentRowsLook& look);

// A row's height as drawn; true when it changed. The caller restacks the
// column once after the rows of a frame.
bool record_row_height(CommentRows& rows, std::size_t row, float height);

// The row of the same kind for the same comment as `like`; none when the
// rows have none (not listed, or its page group collapsed).
std::optional<std::size_t> find_comment_row(const CommentRows& rows, const CommentRow& like);
// The row of the card (page, index).
std::optional<std::size_t> card_row(const CommentRows& rows, CommentKey key);

// The group a listed comment falls in under the sort modes with group
// headers (author, type, colour); empty under the others.
std::string comment_group_key(const annot::CommentRecord& record, CommentSortMode mode);

}  // namespace ts::ui
