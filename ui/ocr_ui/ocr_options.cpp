/*
 * Draws the Recognize Text dialog with Dear ImGui, anew each frame, and writes the user's choices
 * straight into OcrOptions. recognize_text_body is the way in: it brings the range within the
 * document, draws the Pages and Settings sections, adds a warning when the models are missing, and
 * ends with the footer. The footer starts no recognition itself; it answers through `confirmed`
 * and the frame's close request, for the caller to act on. recognize_text_on_page draws nothing:
 * it presets a one-page range and requests the dialog.
 */
#include "ui/ocr_ui/ocr_options.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "ui/a11y_ui/checker_options.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// The combo lists these in this order. The default of 300 in OcrOptions is among them, so the
// first opening has an entry marked.
constexpr std::array<std::uint32_t, 4> kOcrResolutions{600, 300, 150, 72};
constexpr float kOcrComboWidth = 220.0f;
constexpr float kOcrLabelColumn = 150.0f;
constexpr float kOcrPageFieldWidth = 70.0f;

void ocr_setting_label(std::string_view label) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(label)).c_str());
    // 150 plus the 12 of item spacing that ocr_settings_rows pushes gives 162, the same start for
    // each row's control.
    ImGui::SameLine(kOcrLabelColumn + 12.0f);
    // Holds for the next widget only, so the combo has to follow the label directly.
    ImGui::SetNextItemWidth(kOcrComboWidth);
}

void ocr_language_items(std::string& language) {
    if (ImGui::Selectable(imgui_label(tr("English")).c_str(), language == "en")) language = "en";
}

void ocr_output_items() {
    // The one output there is: it is marked as chosen, and a click on it changes no option.
    ImGui::Selectable(imgui_label(tr("Searchable Image (Exact)")).c_str(), true);
    if (ImGui::IsItemHovered())
        hover_tooltip(tr("Adds invisible text over each word; the page image is not changed"));
}

void ocr_dpi_items(std::uint32_t& dpi) {
    // A value outside the list marks no entry and stays as it is until the user picks one.
    for (const std::uint32_t choice : kOcrResolutions)
        if (ImGui::Selectable(ocr_dpi_text(choice).c_str(), choice == dpi)) dpi = choice;
}

void ocr_settings_rows(std::string& language, std::uint32_t& dpi) {
    // Paired with the PopStyleVar at the end; a return added in between would leave ImGui's style
    // stack unbalanced.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(12.0f, 8.0f));
    ocr_setting_label("Document language");
    // Only English is offered, whatever the field holds.
    if (fitted_combo("##ocr-language", tr("English"))) {
        ocr_language_items(language);
        // EndCombo belongs to an open list, so it stays inside the branch.
        ImGui::EndCombo();
    }
    ocr_setting_label("Output");
    if (fitted_combo("##ocr-output", tr("Searchable Image (Exact)"))) {
        ocr_output_items();
        ImGui::EndCombo();
    }
    ocr_setting_label("Downsample to");
    if (fitted_combo("##ocr-dpi", ocr_dpi_text(dpi))) {
        ocr_dpi_items(dpi);
        ImGui::EndCombo();
    }
    ImGui::PopStyleVar();
}

void recognize_footer(bool models_available, bool& confirmed, DialogFrame& frame) {
    const std::string recognize(tr("Recognize text"));
    const std::string cancel(tr("Cancel"));
    // The first button is the rightmost. Its last field enables it, so without models a click on
    // it gives no index.
    const std::array<RowButton, 2> buttons{RowButton{recognize, true, 0.0f, models_available},
                                           RowButton{cancel}};
    const std::optional<std::size_t> clicked = right_to_left_buttons(buttons);
    if (!clicked) return;
    // Index 0 is "Recognize text" and 1 is "Cancel". Without a click neither output is touched, so
    // the caller has to start the frame with both cleared.
    confirmed = *clicked == 0;
    frame.close_requested = true;
}

}  // namespace

float ocr_titled_section(const ThemePalette& palette, std::string_view title,
                         const std::function<void()>& body) {
    return a11y_titled_section(palette, title, body);
}

std::string ocr_dpi_text(std::uint32_t dpi) { return std::to_string(dpi) + " dpi"; }

void ocr_page_range_choice(OcrPageChoice& choice, std::uint64_t& from, std::uint64_t& to,
                           std::uint64_t page_count) {
    // Without a document the count is 0; raising it to 1 keeps the fields' range 1 to n from being
    // empty.
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    if (themed_radio_button(tr("All pages"), choice == OcrPageChoice::AllPages).clicked)
        choice = OcrPageChoice::AllPages;
    if (themed_radio_button(tr("Current page"), choice == OcrPageChoice::CurrentPage).clicked)
        choice = OcrPageChoice::CurrentPage;
    // One sentence with the fields in it, so a translation puts them where
    // its grammar has them; the fields follow the choice of this very frame.
    const auto number = [&choice, n](const char* id, std::uint64_t& value) {
        // The callback reads `choice` when it is drawn, not when the row is built. It holds
        // `choice` and `value` by reference, so the row must not outlive this call.
        return RowControl{kOcrPageFieldWidth, [&choice, &value, id, n] {
                              ImGui::BeginDisabled(choice != OcrPageChoice::Range);
                              unsigned_drag_field(id, value, 1, n, kOcrPageFieldWidth);
                              ImGui::EndDisabled();
                          }};
    };
    // The names must match the placeholders in the sentence below, which decide where each field
    // goes.
    const SentenceField fields[] = {{"from", number("ocr-from", from)},
                                    {"to", number("ocr-to", to)}};
    const std::vector<RowControl> row =
        sentence_controls(tr("From {from} to {to}"), fields, [&choice](std::string_view lead) {
            return radio_control(lead, choice == OcrPageChoice::Range,
                                 [&choice] { choice = OcrPageChoice::Range; });
        });
    wrapping_row(row, row.size());
}

void show_ocr_options(std::string& language, std::uint32_t& dpi, bool& also_text_pages) {
    // Gives the rows' "##" ids a scope of their own; the checkbox below stays outside it.
    ImGui::PushID("ocr-settings");
    ocr_settings_rows(language, dpi);
    ImGui::PopID();
    vertical_gap(4.0f);
    add_themed_checkbox(tr("Also recognize pages that already have text"), also_text_pages);
    if (ImGui::IsItemHovered())
        hover_tooltip(
            tr("Pictures on those pages are recognized too; words already in the page's text are "
               "not added again"));
}

void recognize_text_on_page(OcrOptions& options, Requests& requests, std::uint64_t page) {
    options.ocr_page_choice = OcrPageChoice::Range;
    // Turns the 0-based page into the 1-based range: page 6 gives From 7 to 7.
    options.ocr_from = options.ocr_to = page + 1;
    requests.dialog = DialogKind{Dialog::RecognizeText, 0};
}

void recognize_text_body(OcrOptions& options, std::uint64_t page_count, bool models_available,
                         bool& confirmed, DialogFrame& frame, const ThemePalette& palette) {
    // Runs before the widgets read the range, and in each frame, as the options outlive the
    // document they were set for. With 5 pages, 4 to 9 becomes 4 to 5.
    clamp_page_range(options.ocr_from, options.ocr_to, page_count);
    font_label(semibold_font(18.0f), palette.text_primary, tr("Recognize Text"));
    vertical_gap(8.0f);
    ocr_titled_section(palette, "Pages", [&] {
        ocr_page_range_choice(options.ocr_page_choice, options.ocr_from, options.ocr_to,
                              page_count);
    });
    ocr_titled_section(palette, "Settings", [&] {
        show_ocr_options(options.ocr_language, options.ocr_dpi, options.ocr_also_text_pages);
    });
    if (!models_available) {
        ImGui::PushStyleColor(ImGuiCol_Text, styled(palette.text_secondary));
        wrapped_text(
            tr("Text recognition isn't installed: its model files "
               "are missing. Reinstall Tessolan, or set "
               "TESSOLAN_MODELS to the folder that holds them."));
        ImGui::PopStyleColor();
        vertical_gap(6.0f);
    }
    vertical_gap(6.0f);
    recognize_footer(models_available, confirmed, frame);
}

}  // namespace ts::ui
