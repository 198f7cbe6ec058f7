/*
 * Draws the export dialog as one body whose option rows depend on the payload: 0 gets resolution
 * and format, 2 gets a minimum image size, other values get no options. In each frame
 * draw_export_dialog draws the title and hands export_body the active page count. The rows write
 * straight into ExportDialogState, so the description and the state of the Export button below
 * them already follow a choice made in the same frame. A click in the footer stores the answer in
 * confirmed and asks the frame to close; the export itself does not run here.
 */
#include "ui/dialogs/export_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "ui/i18n/placeholders.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_title.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/page_range_row.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr std::array<double, 5> kResolutions = {72, 96, 150, 300, 600};
// The position in this table is the value kept in export_format, so reordering it changes the
// meaning of a kept setting, and kJpeg has to move along with "JPEG".
constexpr std::array<std::string_view, 3> kFormats = {"PNG", "JPEG", "TIFF"};
constexpr std::array<std::uint32_t, 6> kMinSizes = {0, 16, 32, 64, 128, 256};
constexpr std::uint8_t kJpeg = 1;
constexpr float kComboWidth = 200.0f;

// The cast drops any fraction, so 96.5 would read "96 pixels/inch".
std::string dpi_text(double dpi) {
    return fill_placeholders(tr("{dpi} pixels/inch"),
                             {{"dpi", std::to_string(static_cast<long long>(dpi))}});
}

// An index past the table falls back to the first entry: 7 reads as "PNG" instead of reading out
// of bounds.
std::string_view format_name(std::uint8_t format) {
    return kFormats[format < kFormats.size() ? format : 0];
}

void label(std::string_view text) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(text)).c_str());
    ImGui::SameLine();
}

void export_resolution_row(double& dpi) {
    label("Resolution");
    ImGui::SetNextItemWidth(kComboWidth);
    // ImGui wants EndCombo only after BeginCombo returned true, hence the early return while the
    // list is closed.
    if (!ImGui::BeginCombo("##export-dpi", dpi_text(dpi).c_str())) return;
    // Comparing doubles exactly works because a picked value is copied from this table; a value
    // from elsewhere shows in the closed combo but marks no row.
    for (const double choice : kResolutions)
        if (ImGui::Selectable(imgui_label(dpi_text(choice)).c_str(), choice == dpi)) dpi = choice;
    ImGui::EndCombo();
}

void export_format_row(ExportDialogState& state) {
    label("Format");
    ImGui::SetNextItemWidth(kComboWidth);
    if (ImGui::BeginCombo("##export-format",
                          std::string(format_name(state.export_format)).c_str())) {
        for (std::uint8_t i = 0; i < kFormats.size(); ++i)
            if (ImGui::Selectable(std::string(kFormats[i]).c_str(), i == state.export_format))
                choose_export_format(state, i);
        ImGui::EndCombo();
    }
    // Tested after the combo, so the quality slider appears in the very frame in which JPEG is
    // picked.
    if (state.export_format != kJpeg) return;
    ImGui::SameLine();
    label("Quality");
    int quality = state.export_jpeg_quality;
    ImGui::SetNextItemWidth(kComboWidth);
    // ImGui lets a slider value be typed, and typed input can leave the slider's range. Clamping
    // before the cast to eight bits turns 300 into 100, where the bare cast would wrap it to 44.
    if (ImGui::SliderInt("##export-quality", &quality, 10, 100))
        state.export_jpeg_quality = static_cast<std::uint8_t>(std::clamp(quality, 10, 100));
}

void export_min_size_row(std::uint32_t& pixels) {
    label("Exclude images smaller than");
    ImGui::SetNextItemWidth(kComboWidth);
    if (!ImGui::BeginCombo("##export-min", min_size_text(pixels).c_str())) return;
    for (const std::uint32_t choice : kMinSizes)
        if (ImGui::Selectable(imgui_label(min_size_text(choice)).c_str(), choice == pixels))
            pixels = choice;
    ImGui::EndCombo();
}

}  // namespace

std::string export_description(std::uint8_t payload, std::uint8_t format) {
    if (payload == 1)
        return std::string(tr("Plain text in reading order; pages are separated by form feeds."));
    if (payload == 2)
        return std::string(
            tr("Each image once, named after the document and page. JPEG images "
               "are saved unchanged; others as PNG."));
    return fill_placeholders(tr("One {f} file per page, named after the document."),
                             {{"f", std::string(format_name(format))}});
}

std::string min_size_text(std::uint32_t pixels) {
    if (pixels == 0) return std::string(tr("No limit"));
    return plural(pixels, "{n} pixel", "{n} pixels");
}

void choose_export_format(ExportDialogState& state, std::uint8_t format) {
    // The old format is compared here, so this has to come before the assignment below. Picking
    // JPEG while it is already chosen leaves a quality of 60 alone.
    if (format == kJpeg && state.export_format != kJpeg) state.export_jpeg_quality = 85;
    state.export_format = format;
}

void export_body(ExportDialogState& state, std::uint8_t payload, std::uint64_t page_count,
                 DialogFrame& frame, const ThemePalette& palette) {
    if (payload == 0) {
        export_resolution_row(state.export_dpi);
        export_format_row(state);
    } else if (payload == 2) {
        export_min_size_row(state.export_min_pixels);
    }
    card_text(export_description(payload, state.export_format), FontId{}, palette.text_muted);
    vertical_gap(6.0f);
    card_text(tr("Pages"), semibold_font(12.5f), palette.text_primary);
    page_range_row(state.export_range, page_count);
    vertical_gap(12.0f);
    // Worked out after page_range_row, so it sees this frame's edits. Odd pages of the range 2 to
    // 2, or a page count of 0, give an empty list and disable Export.
    const bool any = !pages_in_range_subset(state.export_range, page_count).empty();
    const std::string export_label(tr("Export")), cancel(tr("Cancel"));
    // Index 0 is the button at the right-hand edge, and confirmed below depends on Export standing
    // first here.
    const RowButton buttons[] = {{export_label, true, 0.0f, any}, {cancel, false}};
    const auto clicked = right_to_left_buttons(buttons);
    if (!clicked) return;
    state.confirmed = *clicked == 0;
    frame.close_requested = true;
}

void draw_export_dialog(ExportDialogState& state, const AreaScope& scope, DialogFrame& frame,
                        ShellContext& context) {
    const ThemePalette palette = theme_palette(context.imgui());
    constexpr std::array<std::string_view, 3> kExportTitles = {
        "Export to Image", "Export to Text", "Export All Images"};
    // The request is dereferenced unchecked, so this may run only while a dialog is requested.
    const std::uint8_t payload = scope.requests.dialog->payload;
    dialog_title(kExportTitles[std::min<std::size_t>(payload, 2)], palette);
    export_body(state, payload, active_page_count(scope.documents), frame, palette);
}

}  // namespace ts::ui
