#include "ui/app/comment_summary.hpp"

#include <algorithm>

#include "engine/derived_documents.hpp"
#include "ui/app/app.hpp"
#include "ui/app/generated_document.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/export_names.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void create_comment_summary(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const engine::Session* session = session_of(app.documents, tab->document_id);
    const std::string name = summary_document_name(session ? session->file_name : "");
    const auto order = static_cast<engine::CommentSummaryOrder>(
        std::min<std::uint8_t>(app.dialogs.tool_dialogs.summary_sort, 3));
    auto made = engine::comment_summary_document(app.documents.engine, tab->document_id, order);
    if (!made) {
        set_status_message(app.notice, "Couldn't summarize comments: {e}",
                           {{"e", made.error().message()}});
        return;
    }
    open_generated_document(app, name, std::move(*made),
                            std::string(tr("Created a comment summary")));
}

}  // namespace ts::ui
