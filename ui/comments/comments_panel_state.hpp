#pragma once
// What the comments panel keeps per tab: the requests it leaves for the
// properties window, the text boxes' buffers, the hidden values of the five
// filters, the collapsed page groups, the search, the sort order and the
// list's layout. The tab holds the record in its tool records, made on first
// use; the selected comment and the card in edit mode, which the page shares,
// are the tab's comment selection.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

struct CommentsPanelState {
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
    bool focus_search = false;
    CommentSortMode sort_mode = CommentSortMode::Page;
    CommentRowsCache rows;
};

}  // namespace ts::ui
