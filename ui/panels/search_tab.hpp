#pragma once
// The Search tab: the query field with its two options, the progress and
// count line, and the matches with their context, grouped by page.
#include <cstdint>
#include <string>

#include "ui/canvas/view_state.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

// At most this many match rows are listed; the count line shows them all.
inline constexpr std::size_t kMaxMatchRows = 2'000;

void show_search_tab(PanelContext& context);

// "1 instance", "{n} instances", with the progress while pages remain;
// empty for a blank query.
std::string search_status_text(const FindState& find, std::uint64_t page_count);

// The context before the match, the match and the context after it, each
// on one line; none when the page's text is not at hand.
struct MatchSnippet {
    std::string before;
    std::string match;
    std::string after;
};
std::optional<MatchSnippet> match_snippet(const FindMatch& match, const PageTexts& texts);

// The match rows as drawn: a page heading before the first match of each
// page, then the match.
struct SearchRow {
    std::size_t match = 0;
    bool heading = false;
};
std::vector<SearchRow> search_rows(const std::vector<FindMatch>& matches);

}  // namespace ts::ui
