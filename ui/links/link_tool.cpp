/*
 * Turns requests left in the link tool state into dialog openings. Each request is cleared as it
 * is read, so it opens a dialog once rather than on every frame; a new link's area is handled
 * before an existing link.
 */
#include "ui/links/link_tool.hpp"

#include <utility>

namespace ts::ui {

void take_link_tool_requests(Documents& documents, std::optional<LinkDialogState>& link_props,
                             Requests& requests, NoticeState& notice, LinkToolState& links) {
    if (const auto area = std::exchange(links.new_link_request, std::nullopt)) {
        const auto& [x0, y0, x1, y1] = area->area;
        open_link_dialog(documents, link_props, requests, notice, area->page,
                         engine::Rect{x0, y0, x1, y1}, false, 0);
    }
    if (const auto link = std::exchange(links.link_edit_request, std::nullopt))
        open_link_dialog(documents, link_props, requests, notice, link->page, std::nullopt, true,
                         link->link);
}

}  // namespace ts::ui
