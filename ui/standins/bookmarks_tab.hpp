#pragma once
// Stand-ins for the Bookmarks and Pages tabs of the side panel and the
// buttons at the right-hand end of its header, until they land: the tabs
// draw the empty state or nothing, and the header offers Close (and, on
// Comments, the comment panel's search and menu buttons).
#include <string>
#include <string_view>

#include "ui/panels/bookmark_matches.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

void show_bookmarks_tab(PanelContext& context, const BookmarkMatchSet& matches,
                        std::string_view key);
void show_pages_tab(PanelContext& context);
// Laid out from the right-hand end of the current row leftwards.
void panel_header_buttons(PanelContext& context);
void bookmark_search_box(std::string& text);

}  // namespace ts::ui
