/*
 * Turns the bytes of a font into an edit that adds it to a page, then hands the same bytes to the
 * text edit open there. The path variant reads the file first and joins the same route, or reports
 * the failed read and changes nothing.
 */
#include "ui/app/loaded_font.hpp"

#include <memory>

#include "ui/app/app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/standins/files.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void load_document_font(App& app, std::uint64_t page, ReadFile file) {
    auto font = std::make_shared<const cos::Bytes>(std::move(file.bytes));
    // A refused edit stops here, so the text edit never goes on with a font the document did not
    // take.
    if (!apply_edit(edit_scope(app), engine::edits::LoadDocumentFont{font, page})) return;
    continue_text_edit_with_font(app, page, *font);
}

void load_font_from_path(App& app, NoticeState& notice, std::uint64_t page,
                         const std::string& path) {
    const std::string name = path_file_name(path, kUnnamedChosenFile);
    auto bytes = read_for_purpose(static_cast<std::uint8_t>(FilePickPurpose::LoadFont), path);
    if (!bytes) {
        set_status_message(notice, kCouldNotRead, {{"name", name}, {"e", bytes.error()}});
        return;
    }
    load_document_font(app, page, {name, std::move(*bytes)});
}

}  // namespace ts::ui
