#pragma once
// "Create links from URLs" and "Remove all links" as commands of the links
// area: one undo step each, and a notice with the count; the search for
// addresses polled each frame.
#include <span>

#include "ui/links/web_link_search.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<WebLinkSearch>> link_commands();

// Adds the links of a search that has ended, when its document is the
// active one and is as it was searched; a document changed meanwhile is
// searched again. Called once a frame.
void poll_web_link_search(WebLinkSearch& search, const AreaScope& scope);

}  // namespace ts::ui
