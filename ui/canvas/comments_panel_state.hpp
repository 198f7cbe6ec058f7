#pragma once
// What the comments panel keeps per tab: the selected comment, the requests
// it leaves for the properties window, the text boxes' buffers, the hidden
// values of the five filters, the collapsed page groups, the search, the
// card in edit mode, the sort order and the list's layout.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvas/comment_key.hpp"

namespace ts::ui {

struct CommentRows;

// The list's layout kept from frame to frame. A copy starts without one
// and lays its list out anew.
class CommentRowsCache {
  public:
    CommentRowsCache();
    ~CommentRowsCache();
    CommentRowsCache(const CommentRowsCache&);
    CommentRowsCache& operator=(const CommentRowsCache&);
    CommentRowsCache(CommentRowsCache&&) noexcept;
    CommentRowsCache& operator=(CommentRowsCache&&) noexcept;
    CommentRows& get() { return *rows_; }
    const CommentRows& get() const { return *rows_; }

  private:
    std::unique_ptr<CommentRows> rows_;
};

// The card in edit mode while `text` is present. One opened by the user
// takes the keyboard at once; one opened on a highlight just made waits for
// a click, so that the keys that undo the highlight still reach the
// document.
struct CommentEditTarget {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    std::optional<std::string> text;
    bool takes_keyboard = true;
};

struct CommentsPanelState {
    std::optional<CommentKey> selected;
    std::optional<CommentKey> properties_request;
    std::optional<CommentKey> default_style_request;
    std::string reply_text;
    std::string add_text;
    // A comment is left out when its kind name, author ("" without one),
    // status, colour key or checkmark state is in the matching list.
    std::vector<std::string> hidden_types;
    std::vector<std::string> hidden_authors;
    std::vector<std::string> hidden_statuses;
    std::vector<std::string> hidden_colours;
    std::vector<std::string> hidden_checkmarks;
    std::vector<std::uint64_t> collapsed_pages;
    std::optional<std::string> search;  // present while the search box shows
    std::optional<CommentEditTarget> edit_target;
    bool reveal_selected = false;  // open the selected card's group and scroll to it
    bool focus_search = false;
    CommentSortMode sort_mode = CommentSortMode::Page;
    CommentRowsCache rows;
};

}  // namespace ts::ui
