#include "ui/js_ui/script_requests.hpp"

#include <string>

#include "base/white_space.hpp"
#include "engine/field_detection_job.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void run_js_console_input(const Documents& documents, const std::string& input,
                          std::vector<std::string>& console_log) {
    if (!documents.active_tab) return;
    const std::string_view trimmed = base::trim_white_space(input);
    if (trimmed.empty()) return;
    console_log.push_back("> " + std::string(trimmed));
    console_log.push_back("Error: " + std::string(kScriptsOffText));
}

void run_field_script_action(const EditScope& scope, engine::DocumentId, std::string_view field) {
    if (!commit_pending_text_edit(scope)) return;
    set_status_message(scope.notice, "{field}: {e}", {{"field", field}, {"e", kScriptsOffText}});
}

void detect_form_fields_command(const EditScope& scope) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    // Detection starts from what a running edit leaves. It runs as an edit:
    // on the edit worker, with its progress box and Cancel; its finish tells
    // what it found.
    after_running_edit(scope, [document = tab->document_id](const EditScope& turn) {
        const engine::Session* session = session_of(turn.documents, document);
        if (!session) return;
        apply_document_edit(turn, document, engine::detect_form_fields_edit(*session, {}));
    });
}

}  // namespace ts::ui
