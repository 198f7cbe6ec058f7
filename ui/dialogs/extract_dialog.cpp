/*
 * Lets the user name an extract and choose what happens to its pages, and records the answer
 * without extracting anything. Opening primes the base name from the active document and sets the
 * request; the two checkboxes keep their earlier values. While the dialog is up,
 * draw_extract_dialog recounts the pages in each frame and extract_body edits ExtractDialogState
 * in place. The footer then stores confirmed and requests the close, for Cancel as well as
 * Extract.
 */
#include "ui/dialogs/extract_dialog.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "ui/i18n/placeholders.hpp"
#include "ui/dialogs/dialog_title.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kNameWidth = 240.0f;

void extract_file_name_row(std::string& name) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("File name")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kNameWidth);
    // The "##" label draws no text, which is why the name is written separately before it. The
    // std::string overload resizes the string as the user types.
    ImGui::InputText("##extract-name", &name);
}

void extract_footer(ExtractDialogState& state, DialogFrame& frame) {
    const std::string extract(tr("Extract")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{extract, true}, {cancel, false}};
    const auto clicked = right_to_left_buttons(buttons);
    if (!clicked) return;
    // Index 0 is Extract because it stands first in the row above.
    state.confirmed = *clicked == 0;
    frame.close_requested = true;
}

// The selected pages, or the current one without a selection.
std::uint64_t extract_count(Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    // A tab whose session is gone counts as no document and gives 0. With a session, an empty
    // selection gives 1 and three selected pages give 3.
    if (!tab || !session_of(documents, tab->document_id)) return 0;
    return tab->selected_pages.empty() ? 1 : tab->selected_pages.size();
}

}  // namespace

void draw_extract_dialog(ExtractDialogState& state, const AreaScope& scope, DialogFrame& frame,
                         ShellContext& context) {
    dialog_title("Extract pages", theme_palette(context.imgui()));
    extract_body(state, extract_count(scope.documents), frame);
}

std::string extract_base_name(const std::string& file_name) {
    // Both endings are four bytes long, so one cut serves both. It is made once: "a.pdf.pdf"
    // becomes "a.pdf", and ".pdf" becomes empty.
    if (file_name.ends_with(".pdf") || file_name.ends_with(".PDF"))
        return file_name.substr(0, file_name.size() - 4);
    return file_name;
}

void open_extract_pages_dialog(const Documents& documents, Dialogs& dialogs, Requests& requests) {
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
    // Overwrites whatever was typed last time. Without a document the name becomes empty, and the
    // dialog is requested all the same.
    dialogs.dialog_states.extract.extract_base_name =
        session ? extract_base_name(session->file_name) : std::string();
    requests.dialog = DialogKind{Dialog::Extract, 0};
}

std::string pages_selected_text(std::uint64_t count) {
    // Only 1 takes the singular; 0 reads "0 pages selected.".
    if (count == 1) return std::string(tr("1 page selected."));
    return fill_placeholders(tr("{n} pages selected."), {{"n", std::to_string(count)}});
}

void extract_body(ExtractDialogState& state, std::uint64_t count, DialogFrame& frame) {
    ImGui::TextUnformatted(imgui_text(pages_selected_text(count)).c_str());
    vertical_gap(4.0f);
    extract_file_name_row(state.extract_base_name);
    add_themed_checkbox(tr("Delete pages after extracting"), state.extract_delete);
    add_themed_checkbox(tr("Extract pages as separate files"), state.extract_separate);
    vertical_gap(12.0f);
    extract_footer(state, frame);
}

}  // namespace ts::ui
