#pragma once
// The Bookmarks tab of the navigation panel: the document's outline as an
// indented tree that goes to a bookmark's page, opens and closes branches,
// follows the search box, renames in place and offers the bookmark
// operations; and the buttons at the right-hand end of the panel's header.
// The tab never changes the document: it writes BookmarkOps and page
// requests into the panel's slots.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/summary.hpp"
#include "ui/panels/bookmark_matches.hpp"
#include "ui/panels/bookmark_rows.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

// What every row of one frame's tree shares.
struct BookmarkRowsContext {
    std::optional<std::uint32_t> expand_request;  // the level the options menu asked for
    std::optional<NavRequest>& navigate;
    std::optional<BookmarkOp>& bookmark;
    std::optional<BookmarkRename>& rename;
    const BookmarkMatchSet& matches;
    bool filtering = false;
    std::uint64_t current_page = 0;
    bool can_edit = false;
    std::span<const inspect::SummaryPage> pages;
    ThemePalette palette;
    ImGuiID open_ids = 0;  // the parent of the open states' ids
    // The bookmark being dragged to a new place, and where this frame drew
    // each row (its path, top and bottom on the screen).
    std::optional<engine::OutlinePath>* dragged = nullptr;
    struct DrawnRow {
        engine::OutlinePath path;
        float top = 0;
        float bottom = 0;
        float indent = 0;
    };
    std::vector<DrawnRow> drawn;
};

// Whether the page label fits the 72 points a row gives it.
bool page_label_fits(std::string_view label);
// The label as a row shows it: whole when it fits, else the longest prefix
// of its characters that fits with "…" after it (just "…" at worst).
std::string shortened_page_label(std::string_view label);

// One row where the cursor stands (the rename field when it renames this
// bookmark), in its path's id scope; `open` tells whether its children
// show. True when its chevron changed its stored open state.
bool bookmark_row(const inspect::OutlineNode& node, const engine::OutlinePath& path,
                  std::size_t sibling_count, bool open, BookmarkRowsContext& context);

// Which moves the context menu offers for the bookmark at `path` among
// `sibling_count` siblings.
struct BookmarkMoves {
    bool up = false;
    bool down = false;
    bool indent = false;
    bool outdent = false;
    friend bool operator==(const BookmarkMoves&, const BookmarkMoves&) = default;
};
BookmarkMoves bookmark_moves(const engine::OutlinePath& path, std::size_t sibling_count);

// The row's context menu and one item of it.
void bookmark_context_menu(const engine::OutlinePath& path, std::size_t sibling_count,
                           BookmarkRowsContext& context);
void bookmark_menu_item(std::string_view label, bool enabled, BookmarkOp op,
                        BookmarkRowsContext& context);

// The in-place rename field of the row at `depth`; `title` is the
// bookmark's title now.
void bookmark_rename_field(std::size_t depth, const std::string& title,
                           BookmarkRowsContext& context);

// Where a bookmark dragged to the pointer's height lands: before the first
// drawn row whose middle lies below it, else after the last top-level one.
std::optional<engine::OutlinePath> bookmark_drop_row(
    std::span<const BookmarkRowsContext::DrawnRow> drawn, float pointer_y);

void show_bookmarks_tab(PanelContext& context, const BookmarkMatchSet& matches,
                        std::string_view key);

// The search field above the tree with its Clear button.
void bookmark_search_box(std::string& text);

// Laid out from the right-hand end of the current row leftwards.
void panel_header_buttons(PanelContext& context);
// The Bookmark options menu's items (inside the open pop-up).
void bookmark_options_menu(PanelContext& context);

}  // namespace ts::ui
