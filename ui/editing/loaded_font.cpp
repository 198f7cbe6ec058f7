#include "ui/editing/loaded_font.hpp"

#include <memory>
#include <optional>

#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/text_edit_section.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The text edit open on the page the font went into is committed in it, one
// more step. When the page does not list the font by its program, the
// session stays as it is: the section reads the page's fonts every frame,
// so it offers the loaded one without a rebuild.
void continue_text_edit_with_font(const AreaScope& scope, std::uint64_t page,
                                  const cos::Bytes& font) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || !tool_record<EditingTabRecord>(*tab).text_edit ||
        tool_record<EditingTabRecord>(*tab).text_edit->page != page)
        return;
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    if (!session || !session->document) return;
    std::optional<std::string> loaded = find_loaded_font(*session->document, page, font);
    if (!loaded) return;
    TextEditSession state = clone_text_edit_session(*tool_record<EditingTabRecord>(*tab).text_edit);
    state.font_resource = std::move(loaded);
    commit_text_edit_session(scope, *scope.documents.active_tab, std::move(state));
}

}  // namespace

void load_document_font(const AreaScope& scope, std::uint64_t page, ReadFile file) {
    auto font = std::make_shared<const cos::Bytes>(std::move(file.bytes));
    apply_edit(scope.edit_scope(), engine::edits::LoadDocumentFont{font, page},
               [scope, page, font](const EditScope&) {
                   continue_text_edit_with_font(scope, page, *font);
               });
}

void load_font_from_path(const AreaScope& scope, NoticeState& notice, std::uint64_t page,
                         const std::string& path) {
    const std::string name = path_file_name(path, kUnnamedChosenFile);
    auto bytes = read_for_purpose(static_cast<std::uint8_t>(FilePickPurpose::LoadFont), path);
    if (!bytes) {
        set_status_message(notice, kCouldNotRead, {{"name", name}, {"e", bytes.error()}});
        return;
    }
    load_document_font(scope, page, {name, std::move(*bytes)});
}

}  // namespace ts::ui
