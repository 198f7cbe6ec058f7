#pragma once
// The rows of the Bookmarks tab's tree as it shows them: the bookmarks whose
// ancestors are all open (while searching, those the search keeps), with
// the height each had when it was last drawn, kept from frame to frame so
// that a frame lays out only the rows in view. The rows are rebuilt when
// the outline, the search or an open state changes; heights are forgotten
// when the outline, the width or the text size change.
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "inspect/summary.hpp"
#include "ui/panels/bookmark_matches.hpp"
#include "ui/toolkit/row_column.hpp"

namespace ts::ui {

inline constexpr std::size_t kNoBookmarkRow = std::numeric_limits<std::size_t>::max();

struct BookmarkRow {
    std::size_t parent = kNoBookmarkRow;  // the parent's row
    std::uint64_t index = 0;              // its place among its siblings
    std::size_t siblings = 0;
    std::size_t order = 0;  // its number in document order, as the match set counts
    bool open = false;      // whether its children show
};

// What the rows were built from.
struct BookmarkRowsSource {
    const void* outline = nullptr;  // the outline's first node
    std::size_t roots = 0;
    std::uint64_t edit_count = 0;
    std::string key;  // the search key
    bool operator==(const BookmarkRowsSource&) const = default;
};

// What the heights were measured with.
struct BookmarkRowsLook {
    float width = 0;
    float font_size = 0;
    bool operator==(const BookmarkRowsLook&) const = default;
};

struct BookmarkRows {
    BookmarkRowsSource source;
    BookmarkRowsLook look;
    bool open_states_changed = true;
    std::vector<std::size_t> subtree_sizes;  // by document order, the node itself included
    std::vector<float> measured;             // by document order; 0 when not drawn yet
    std::vector<BookmarkRow> rows;
    RowColumn column;  // measured heights for rows drawn, `estimate` for the others
    float estimate = 0;
};

// Whether a bookmark's children show: the node, its open state's id (the
// ids of its path's indices, chained from the tree's id), its depth.
using BookmarkOpenTest =
    std::function<bool(const inspect::OutlineNode&, ImGuiID open_id, std::size_t depth)>;

// Brings the rows up to date; true when they were rebuilt. `estimate` is
// the height of a row not drawn yet. The open test is asked of every row
// that shows, in document order, and only on a rebuild.
bool update_bookmark_rows(BookmarkRows& rows, std::span<const inspect::OutlineNode> outline,
                          const BookmarkRowsSource& source, const BookmarkRowsLook& look,
                          const BookmarkMatchSet& matches, ImGuiID open_ids,
                          const BookmarkOpenTest& open, float estimate);

// Rebuilds the rows after an open state changed; the rows before and
// including the changed one stay where they were.
void rebuild_bookmark_rows(BookmarkRows& rows, std::span<const inspect::OutlineNode> outline,
                           const BookmarkMatchSet& matches, ImGuiID open_ids,
                           const BookmarkOpenTest& open);

// The row's path from the top level down.
engine::OutlinePath bookmark_row_path(const BookmarkRows& rows, std::size_t row);

// The row of the bookmark at `path`; none when it does not show.
std::optional<std::size_t> find_bookmark_row(const BookmarkRows& rows,
                                             const engine::OutlinePath& path);

// A row's height as drawn; true when it changed. The caller restacks the
// column once after the rows of a frame.
bool record_bookmark_height(BookmarkRows& rows, std::size_t row, float height);

}  // namespace ts::ui
