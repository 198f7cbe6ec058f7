#pragma once
// The areas' steps as the composition calls them with the App: each over
// the App's record of its area and the scope, with what the area hands back
// (an attached file to open) taken on by the App.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/comments/attached_files.hpp"
#include "ui/comments/comment_requests.hpp"
#include "ui/comments/comment_summary.hpp"
#include "ui/files/open_file.hpp"
#include "ui/links/document_overlays.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

inline void create_comment_summary(App& app) {
    create_comment_summary(app.comment_summary_runs, area_scope(app),
                           app.dialogs.tool_dialogs.summary_sort);
}

inline void poll_comment_summary(App& app) {
    poll_comment_summary(app.comment_summary_runs, area_scope(app));
}

// The attached file opens as an unsaved document, from memory.
inline void open_attachment_tab(App& app, AttachmentToOpen attachment) {
    app.look.content_shown = true;
    open_file_bytes(
        area_scope(app), attachment.name, std::move(attachment.bytes),
        [shown = std::move(attachment.shown)](const AreaScope& into, const std::string& e) {
            set_status_message(into.notice, "Couldn't open {name}: {e}",
                               {{"name", shown}, {"e", e}});
        });
}

inline void open_attachment(App& app, DocumentId document, std::size_t index, bool open) {
    if (auto attachment = open_attachment(area_scope(app), document, index, open))
        open_attachment_tab(app, std::move(*attachment));
}

inline void carry_out_comment_requests(App& app, DocumentId document) {
    if (auto attachment = carry_out_comment_requests(app.comment_tools, app.dialogs.comment_props,
                                                     area_scope(app), document))
        open_attachment_tab(app, std::move(*attachment));
}

// The page overlays' inputs for the tab, links blocked while a modal state
// holds the program.
inline PageToolInputs page_tool_inputs(const App& app, const DocumentTab& tab,
                                       const engine::Session* session,
                                       std::vector<SignatureMark>& signatures) {
    return page_tool_inputs(app.workspace, app.comment_tools, in_modal_state(app), tab, session,
                            signatures);
}

}  // namespace ts::ui
