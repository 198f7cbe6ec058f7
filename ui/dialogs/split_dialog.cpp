/*
 * Turns the user's choice of cutting method into a split request, a summary line and a decision on
 * whether Split may be pressed. The drawing entry gathers page count, selection and bookmark pages
 * from the active tab, and the body draws the controls, which edit the remembered state in place.
 * The preview is then worked out from that state, and pressing Split moves its candidate into the
 * state's request. Modes are stored as numbers: 0 for pages per file, 1 for selected pages, 2 for
 * file size and 3 for bookmarks, which is not their order on screen.
 */
#include "ui/dialogs/split_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/derived_documents.hpp"
#include "organize/derived_document.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_title.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;
constexpr float kIndent = 24.0f;
constexpr float kFieldWidth = 120.0f;

// Each split point begins one output file, so the number of points is the number of files. Ten
// pages cut every three give 4.
std::uint64_t part_count(std::uint64_t pages, organize::SplitSpec spec) {
    return organize::split_points(pages, spec).size();
}

// One file and several files are separate sentences, so that each can be translated as a whole.
std::string files_summary(std::uint64_t files, std::uint64_t pages) {
    const std::string n = std::to_string(pages);
    if (files == 1) return fill_placeholders(tr("Creates 1 file from {n} pages."), {{"n", n}});
    return fill_placeholders(tr("Creates {f} files from {n} pages."),
                             {{"f", std::to_string(files)}, {"n", n}});
}

// The toolkit's own radio button; only the bookmarks choice is themed.
void radio(const char* label, std::uint8_t& mode, std::uint8_t value, bool enabled = true) {
    ImGui::BeginDisabled(!enabled);
    if (ImGui::RadioButton(imgui_label(tr(label)).c_str(), mode == value)) mode = value;
    ImGui::EndDisabled();
}

void pages_per_file_row(bool enabled, std::uint64_t& pages_per_file, std::uint64_t pages) {
    ImGui::BeginDisabled(!enabled);
    ImGui::Indent(kIndent);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Pages per file")).c_str());
    ImGui::SameLine();
    // The upper bound is at least 1, which keeps the range valid for a document with no pages.
    unsigned_drag_field("pages-per-file", pages_per_file, 1, std::max<std::uint64_t>(pages, 1),
                        kFieldWidth);
    ImGui::Unindent(kIndent);
    ImGui::EndDisabled();
}

void size_limit_row(bool enabled, double& megabytes) {
    ImGui::BeginDisabled(!enabled);
    ImGui::Indent(kIndent);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("At most")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kFieldWidth);
    ImGui::DragScalar("##size-limit", ImGuiDataType_Double, &megabytes, 0.1f, nullptr, nullptr,
                      "%.2f MB");
    // The drag field is given no limits, so the value is bounded here, on every frame and even
    // while the row is disabled. NaN needs its own test because clamp would hand it back
    // unchanged: its comparisons with NaN are all false.
    megabytes = std::isnan(megabytes) ? 2.0 : std::clamp(megabytes, 0.05, 2000.0);
    ImGui::Unindent(kIndent);
    ImGui::EndDisabled();
}

}  // namespace

SplitPreview split_preview(SplitDialogState& state, const SplitInputs& inputs) {
    // Repeated from split_body so that the preview also holds when it is called on its own.
    if (inputs.selection.empty() && state.split_mode == 1) state.split_mode = 0;
    const std::uint64_t pages = inputs.page_count;
    SplitPreview preview;
    std::uint64_t files = 0;
    switch (state.split_mode) {
        case 1:
            preview.plan = split_request::AtPages{inputs.selection};
            files = part_count(pages, {organize::SplitSpec::Starts{inputs.selection}});
            break;
        case 2: {
            // The fraction of a byte is cut off: 0.3 MB is 314572.8 bytes and gives 314572. The
            // lower bound of zero is there because converting a negative double to an unsigned
            // integer is undefined.
            const double bytes = state.split_max_megabytes * kBytesPerMegabyte;
            preview.plan =
                split_request::MaxFileSize{static_cast<std::uint64_t>(std::max(bytes, 0.0))};
            preview.summary =
                fill_placeholders(tr("Each file holds as many of the {n} pages as fit."),
                                  {{"n", std::to_string(pages)}});
            // The number of files is not known from the page count alone, so this mode returns
            // early with its own summary and always offers the plan.
            preview.candidate = preview.plan;
            return preview;
        }
        case 3:
            // The request carries no pages; the bookmark pages in the inputs serve only to count
            // the files.
            preview.plan = split_request::AtBookmarks{};
            files = part_count(pages, {organize::SplitSpec::Starts{inputs.bookmark_pages}});
            break;
        // Mode 0, and also any number outside the known modes.
        default:
            preview.plan = split_request::EveryNPages{state.split_pages_per_file};
            files = part_count(pages, {organize::SplitSpec::Every{state.split_pages_per_file}});
            break;
    }
    preview.summary = files_summary(files, pages);
    // One file would merely repeat the document, so the candidate stays empty and Split is
    // disabled. Ten pages at ten per file is such a case.
    if (files >= 2) preview.candidate = preview.plan;
    return preview;
}

void split_body(SplitDialogState& state, const SplitInputs& inputs, DialogFrame& frame,
                const ThemePalette& palette) {
    // Done before the radio buttons are drawn, so that the choice shown this frame is already the
    // one in force.
    if (inputs.selection.empty() && state.split_mode == 1) state.split_mode = 0;
    radio("Number of pages", state.split_mode, 0);
    pages_per_file_row(state.split_mode == 0, state.split_pages_per_file, inputs.page_count);
    radio("File size", state.split_mode, 2);
    size_limit_row(state.split_mode == 2, state.split_max_megabytes);
    const std::string bookmarks = fill_placeholders(
        tr("Top-level bookmarks ({n})"), {{"n", std::to_string(inputs.bookmark_pages.size())}});
    ImGui::BeginDisabled(inputs.bookmark_pages.empty());
    if (themed_radio_button(bookmarks, state.split_mode == 3).clicked) state.split_mode = 3;
    ImGui::EndDisabled();
    radio("Before each selected page (select pages in Organize)", state.split_mode, 1,
          !inputs.selection.empty());
    // Comes after all the controls, so an edit made in this frame already counts in the summary
    // and in the state of the Split button.
    SplitPreview preview = split_preview(state, inputs);
    vertical_gap(8.0f);
    card_text(preview.summary, FontId{}, palette.text_secondary);
    vertical_gap(16.0f);
    const std::string split(tr("Split")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{split, true, 0.0f, preview.candidate.has_value()},
                                 {cancel, false}};
    // The index is the position in the buttons array, so 0 is Split. Both buttons close the
    // dialog, but only Split writes the request.
    if (const auto clicked = right_to_left_buttons(buttons)) {
        if (*clicked == 0) state.request = std::move(preview.candidate);
        frame.close_requested = true;
    }
}

void draw_split_dialog(SplitDialogState& state, const AreaScope& scope, DialogFrame& frame,
                       ShellContext& context) {
    const ThemePalette palette = theme_palette(context.imgui());
    dialog_title("Split document", palette);
    const DocumentTab* tab = active_document_tab(scope.documents);
    // Without an active tab and an open session there is nothing to cut, and only the title is
    // drawn.
    if (!tab || !session_of(scope.documents, tab->document_id)) return;
    SplitInputs inputs;
    inputs.page_count = tab->pages.size();
    inputs.selection.assign(tab->selected_pages.begin(), tab->selected_pages.end());
    for (const auto& [page, title] :
         engine::outline_entries(scope.documents.engine, tab->document_id))
        inputs.bookmark_pages.push_back(page);
    split_body(state, inputs, frame, palette);
}

}  // namespace ts::ui
