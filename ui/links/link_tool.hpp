#pragma once
// What the links tool on the pages asks the document view to open.
#include "ui/canvas/documents.hpp"
#include "ui/canvas/link_tool_state.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// Takes the tool's requests: a new link's area opens "Create Link", a link
// to open opens "Link Properties" for it.
void take_link_tool_requests(Documents& documents, std::optional<LinkDialogState>& link_props,
                             Requests& requests, NoticeState& notice, LinkToolState& links);

}  // namespace ts::ui
