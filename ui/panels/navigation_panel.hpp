#pragma once
// The navigation panel inside the inspector panel: a header with the tab's
// title and count, the bookmark search box, and a scroll area holding the
// selected tab's body. Bodies only fill the context's request slots.
#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/panels/bookmark_matches.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

// The untranslated header title of the tab.
std::string_view side_panel_title(SidePanel panel);

// The header count: none for Bookmarks, Accessibility, Tags and Search,
// and for Compare unless the comparison's result belongs to `document`.
std::optional<std::uint64_t> side_panel_count(SidePanel panel, const engine::Session& session,
                                              const CompareState& compare, DocumentId document);

// The frame: header, search box and the scroll area with the body.
void side_panel_switcher(PanelContext& context);

// The body of the selected tab.
void show_navigation_panel(PanelContext& context, const BookmarkMatchSet& matches,
                           std::string_view key);

}  // namespace ts::ui
