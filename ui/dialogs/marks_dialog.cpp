/*
 * Draws the rows, preview and footer of the page-mark dialogs and takes in the source file picked
 * for them. The row functions edit the MarksDialogState in place each frame, and the preview and
 * the OK check then read the same state, so a change shows in the frame that made it. A press of
 * "Browse…" is only returned to the caller; the chosen path comes back later through
 * take_picked_mark_source, which first checks that the same dialog is still open. The kind is 0
 * for header and footer, 1 for a watermark and 2 for a background; the last two share the source
 * file, its page number and the choice between file and own content.
 */
#include "ui/dialogs/marks_dialog.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "ui/canvas/page_previews.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/dialogs/decoration_preview.hpp"
#include "ui/dialogs/mark_checks.hpp"
#include "ui/editing/dialog_pieces.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kWarning{215, 55, 63, 255};

// Leaves the cursor on the same line, so the next widget drawn lands to the right of the text.
void label(std::string_view text) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(text)).c_str());
    ImGui::SameLine();
}

// Two calls on the same bool with opposite meanings form one pair of buttons. Each call ends with
// SameLine, so a caller has to call NewLine before a row that should start below.
bool radio(std::string_view text, bool& value, bool meaning) {
    const bool pressed = themed_radio_button(tr(text), value == meaning).clicked;
    if (pressed) value = meaning;
    ImGui::SameLine();
    return pressed;
}

// ImGui edits floats while the settings hold doubles. The values are written back only on a
// change: otherwise merely drawing the button would turn 0.6 into the nearest float, about
// 0.60000002.
void colour_button(const char* id, std::array<double, 3>& colour) {
    float shown[3] = {static_cast<float>(colour[0]), static_cast<float>(colour[1]),
                      static_cast<float>(colour[2])};
    if (ImGui::ColorEdit3(id, shown, ImGuiColorEditFlags_NoInputs))
        for (std::size_t i = 0; i < 3; ++i) colour[i] = shown[i];
}

void opacity_row(double& opacity) {
    label("Opacity");
    // Rounded, not truncated: 0.29 * 100 is slightly below 29 in binary and a plain cast would
    // show 28. The clamp affects only the number shown; the stored opacity changes when the slider
    // moves.
    int percent = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 100));
    ImGui::SetNextItemWidth(200.0f);
    if (ImGui::SliderInt("##opacity", &percent, 0, 100, "%d%%")) opacity = percent / 100.0;
}

// Goes by the first four bytes, not by the file name, so a PDF with another extension still gets
// its page field. The source must hold bytes, as they are dereferenced unchecked.
bool is_pdf(const engine::PictureSource& source) {
    const cos::Bytes& bytes = *source.bytes;
    return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "%PDF");
}

// "Browse…", the chosen file or "No file chosen", its page for a PDF,
// and the scale; true when "Browse…" was pressed.
bool decoration_file_rows(MarksDialogState& marks, double& scale) {
    const bool browse = ImGui::Button(imgui_label(tr("Browse\u2026")).c_str());
    ImGui::SameLine();
    ImGui::TextUnformatted(
        imgui_text(marks.source ? std::string_view(marks.source->name) : tr("No file chosen"))
            .c_str());
    if (marks.source && is_pdf(*marks.source)) {
        ImGui::SameLine();
        label("Page number");
        unsigned_drag_field("file-page", marks.file_page, 1, 9999, 80.0f);
    }
    label("Scale relative to target page");
    int percent = static_cast<int>(std::lround(scale * 100));
    ImGui::SetNextItemWidth(200.0f);
    if (ImGui::SliderInt("##file-scale", &percent, 5, 100, "%d%%")) scale = percent / 100.0;
    return browse;
}

// "-45°", "45°".
std::string angle_text(double angle) { return std::to_string(static_cast<int>(angle)) + "\u00b0"; }

// With a file as the source, the text, fit and size controls are greyed out but keep their values,
// so going back to text restores them. Colour, rotation, opacity, location and offset stay enabled
// for both sources.
void watermark_settings(edit::WatermarkSettings& watermark, bool from_file) {
    ImGui::BeginDisabled(from_file);
    label("Text");
    ImGui::SetNextItemWidth(320.0f);
    ImGui::InputTextWithHint("##wm-text", "CONFIDENTIAL", &watermark.text);
    // A size of 0 fits the text to the page.
    bool fit = watermark.font_size == 0;
    // The line goes on with a field: the check box shares its baseline.
    ImGui::AlignTextToFramePadding();
    // Clearing the box needs a real size, because 0 means fit: it starts at 72 points, the same
    // number the greyed-out size field shows while fitting.
    if (add_themed_checkbox(tr("Fit to page"), fit).clicked) watermark.font_size = fit ? 0 : 72;
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(fit || from_file);
    label("Size");
    double size = fit ? 72 : watermark.font_size;
    const double low = 6, high = 300;
    ImGui::SetNextItemWidth(90.0f);
    // A typed number can pass the drag limits, hence the clamp. Typing 0 gives 6; stored as 0 it
    // would switch on "Fit to page".
    if (ImGui::DragScalar("##wm-size", ImGuiDataType_Double, &size, 1.0f, &low, &high, "%.0f"))
        watermark.font_size = std::clamp(size, low, high);
    ImGui::EndDisabled();
    ImGui::SameLine();
    colour_button("##wm-colour", watermark.color);
    label("Rotation");
    // Shortcuts for the common angles. The comparison is exact, so after dragging to 30 none of
    // the three is highlighted.
    for (const double angle : {-45.0, 0.0, 45.0}) {
        const std::string text = angle == 0 ? std::string(tr("None")) : angle_text(angle);
        if (ImGui::Selectable(imgui_label(text).c_str(), watermark.rotation == angle, 0,
                              ImVec2(48, 0)))
            watermark.rotation = angle;
        ImGui::SameLine();
    }
    const double min_angle = -180, max_angle = 180;
    ImGui::SetNextItemWidth(90.0f);
    // Edits the stored angle directly, so typed numbers are held within -180..180 by AlwaysClamp
    // and not by a clamp afterwards, as for the size.
    ImGui::DragScalar("##wm-rotation", ImGuiDataType_Double, &watermark.rotation, 1.0f, &min_angle,
                      &max_angle, "%.0f\u00b0", ImGuiSliderFlags_AlwaysClamp);
    opacity_row(watermark.opacity);
    label("Location");
    radio("Appear behind page", watermark.behind, true);
    radio("Appear on top of page", watermark.behind, false);
    ImGui::NewLine();
    label("Offset from centre");
    const double min_offset = -20000, max_offset = 20000;
    label("Horizontal");
    ImGui::SetNextItemWidth(90.0f);
    ImGui::DragScalar("##wm-dx", ImGuiDataType_Double, &watermark.offset_x, 1.0f, &min_offset,
                      &max_offset, "%.0f pt", ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    label("Vertical");
    ImGui::SetNextItemWidth(90.0f);
    ImGui::DragScalar("##wm-dy", ImGuiDataType_Double, &watermark.offset_y, 1.0f, &min_offset,
                      &max_offset, "%.0f pt", ImGuiSliderFlags_AlwaysClamp);
}

// The current page (612 × 792 points without one) with the decoration
// sketched on it, then the captions.
void mark_preview(const MarksDialogState& marks, std::uint8_t kind, DocumentTab& tab,
                  const ThemePalette& palette) {
    const std::uint64_t count = tab.pages.size();
    const std::uint64_t current = tab.view.current_page;
    float w = 612, h = 792;
    // The current page may be past the end, for instance when the tab has no pages; indexing is
    // allowed only below the count.
    if (current < count) {
        w = usable_side(tab.pages[current].width);
        h = usable_side(tab.pages[current].height);
    }
    decoration_preview(marks, kind, w, h, preview_page_picture(tab.caches, count, current),
                       mark_preview_captions(marks, current, count), palette.border,
                       palette.text_muted);
}

}  // namespace

std::string marks_title(const MarksDialogState& marks, std::uint8_t kind) {
    constexpr std::array<std::string_view, 3> kTitles = {"{verb} Header and Footer",
                                                         "{verb} Watermark", "{verb} Background"};
    // A kind above 2 is titled as a background instead of reading past the array. The verb is
    // translated by itself and then put into the translated title.
    return fill_placeholders(tr(kTitles[std::min<std::uint8_t>(kind, 2)]),
                             {{"verb", std::string(tr(marks.update ? "Update" : "Add"))}});
}

std::vector<std::string> mark_preview_captions(const MarksDialogState& marks,
                                               std::uint64_t current_page,
                                               std::uint64_t page_count) {
    std::vector<std::string> captions;
    captions.push_back(fill_placeholders(
        tr("Preview: page {p} of {n}"),
        {{"p", std::to_string(current_page + 1)}, {"n", std::to_string(page_count)}}));
    // Counts the pages the range and subset really select in this document: odd pages of a
    // two-page file give 1 and the singular caption, while a range of 5 to 9 there gives "0
    // pages".
    const std::size_t pages = pages_in_range_subset(marks.pages, page_count).size();
    captions.push_back(
        pages == 1 ? std::string(tr("Applies to 1 page"))
                   : fill_placeholders(tr("Applies to {n} pages"), {{"n", std::to_string(pages)}}));
    if (marks.update)
        captions.push_back(std::string(tr("Replaces the existing one on those pages.")));
    return captions;
}

FileDialogRequest mark_source_request() {
    FileDialogRequest request{FileDialogKind::OpenFile, {}};
    request.options.filters.push_back(
        {std::string(tr("PDF or image")),
         {"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}});
    return request;
}

void take_picked_mark_source(const Requests& requests, MarksDialogState& marks, NoticeState& notice,
                             std::uint64_t generation, const std::string& path) {
    // The picker answers later, when the dialog may be closed or replaced by another. Checking
    // before the read means a late answer neither touches the file nor changes the state or the
    // notice.
    if (generation != requests.dialog_changes || !requests.dialog ||
        requests.dialog->kind != Dialog::Marks)
        return;
    auto bytes = read_local_file(path);
    if (!bytes) {
        // OK would otherwise place the earlier file although another was picked.
        marks.source.reset();
        set_status_message(notice, kCouldNotRead,
                           {{"name", path_file_name(path, "")}, {"e", bytes.error()}});
        return;
    }
    // The bytes are held through a shared pointer to const data, so copies of the source share one
    // buffer. The page stays 0 here; placed_mark_source fills it in from the page field.
    marks.source = engine::PictureSource{path_file_name(path, ""),
                                         std::make_shared<const cos::Bytes>(std::move(*bytes)), 0};
}

std::optional<engine::PictureSource> placed_mark_source(const MarksDialogState& marks) {
    if (!marks.from_file || !marks.source) return std::nullopt;
    engine::PictureSource placed = *marks.source;
    // Page 3 in the field becomes index 2. A 0 is raised to 1 first, since subtracting from an
    // unsigned 0 would wrap to a huge index.
    placed.page = std::max<std::uint64_t>(marks.file_page, 1) - 1;
    return placed;
}

bool watermark_background_rows(MarksDialogState& marks, std::uint8_t kind) {
    bool browse = false;
    if (kind == 1) {
        label("Source");
        radio("Text", marks.from_file, false);
        radio("File", marks.from_file, true);
        ImGui::NewLine();
        // Read after the radio buttons, so choosing "File" shows the file rows in the same frame.
        if (marks.from_file) browse = decoration_file_rows(marks, marks.watermark.scale);
        watermark_settings(marks.watermark, marks.from_file);
        return browse;
    }
    // The line holds a colour button: the radio buttons share its baseline.
    ImGui::AlignTextToFramePadding();
    radio("From colour", marks.from_file, false);
    // The state may change between the two radio buttons, but EndDisabled takes no condition, so
    // the pair stays balanced either way.
    ImGui::BeginDisabled(marks.from_file);
    colour_button("##bg-colour", marks.background.color);
    ImGui::EndDisabled();
    ImGui::SameLine(0.0f, 12.0f);
    radio("File", marks.from_file, true);
    ImGui::NewLine();
    if (marks.from_file) browse = decoration_file_rows(marks, marks.background.scale);
    opacity_row(marks.background.opacity);
    return browse;
}

void marks_footer(MarksDialogState& marks, std::uint8_t kind, DocumentTab& tab,
                  DialogOutcome& outcome, const ThemePalette& palette) {
    const std::uint64_t page_count = tab.pages.size();
    vertical_gap(8.0f);
    card_text(tr("Page Range Options"), semibold_font(12.5f), palette.text_primary);
    page_range_row(marks.pages, page_count);
    vertical_gap(8.0f);
    // Drawn after the page range row, so the captions and the OK check below count the range as
    // just edited.
    mark_preview(marks, kind, tab, palette);
    if (const auto message = undrawable_text_message(marks, kind)) {
        vertical_gap(6.0f);
        card_text(*message, FontId{}, kWarning);
    }
    vertical_gap(10.0f);
    // Empty until a button is pressed. Both buttons close the dialog; only index 0, OK, marks the
    // settings as confirmed.
    const auto clicked = ok_cancel_footer(mark_ok_enabled(marks, kind, page_count));
    if (!clicked) return;
    outcome.close_requested = true;
    outcome.marks_confirmed = *clicked == 0;
}

}  // namespace ts::ui
