#pragma once
// What the comments panel keeps per tab: the selected comment, the requests
// it leaves for the properties window, the text boxes' buffers, the hidden
// values of the five filters, the collapsed page groups, the search, the
// card in edit mode and the sort order.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ts::ui {

// (page, index in the page's /Annots): how every edit names a comment.
using CommentKey = std::pair<std::uint64_t, std::uint64_t>;

enum class CommentSortMode : std::uint8_t { Page = 0, Author, Date, Type, Colour };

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
};

}  // namespace ts::ui
