#pragma once
// What the link tool's drags and double-clicks on a page open.
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_tool_state.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// A new link's area opens "Create Link"; a change opens "Link Properties"
// for the topmost link of the active document under the point, and
// nothing where no link is.
void take_link_tool_request(Documents& documents, std::optional<LinkDialogState>& link_props,
                            Requests& requests, NoticeState& notice,
                            const LinkToolRequest& request);

}  // namespace ts::ui
