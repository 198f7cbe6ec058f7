#include "ui/links/link_tool.hpp"

#include "engine/web_links.hpp"
#include "ui/links/link_dialog.hpp"

namespace ts::ui {

void take_link_tool_request(Documents& documents, std::optional<LinkDialogState>& link_props,
                            Requests& requests, NoticeState& notice,
                            const LinkToolRequest& request) {
    const auto& [x0, y0, x1, y1] = request.area;
    if (!request.change) {
        open_link_dialog(documents, link_props, requests, notice, request.page,
                         engine::Rect{x0, y0, x1, y1}, false, 0);
        return;
    }
    const DocumentTab* tab = active_document_tab(documents);
    engine::Session* session =
        tab ? engine::find_session(documents.engine, tab->document_id) : nullptr;
    if (!session) return;
    // Later annotations are drawn over earlier ones.
    const std::vector<annot::LinkInfo>& links = engine::session_links(*session);
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        const annot::LinkArea& r = link->rect;
        if (link->page == request.page && x0 >= r[0] && x0 <= r[2] && y0 >= r[1] && y0 <= r[3]) {
            open_link_dialog(documents, link_props, requests, notice, request.page, std::nullopt,
                             true, link->index);
            return;
        }
    }
}

}  // namespace ts::ui
