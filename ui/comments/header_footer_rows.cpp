/*
 * Draws two rows of header and footer settings with ImGui and converts margins between points and
 * the shown unit. A row is a list of controls, mostly a width with a drawing closure, which
 * wrapping_row places on one line or breaks at the given index. The closures refer to the caller's
 * values and to locals of the row function, so the row has to be drawn before that function
 * returns. A drop-down and its insert button share one token index: what is picked in the list is
 * what the button appends.
 */
#include "ui/comments/header_footer_rows.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/colour_choice/colour_picker.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/formatting.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// Used both as the width reserved in the row and as the width of the drawn field; the two must
// agree or the wrapping goes wrong.
constexpr float kDragWidth = 52.0f;
constexpr float kTokenWidth = 130.0f;
constexpr std::uint32_t kMaxStartPage = 999999;

template <std::size_t N>
void token_choices(const std::array<std::string_view, N>& tokens, std::size_t& chosen) {
    // An index past the list highlights no entry and stays as it is until the user picks one.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string label(tokens[i]);
        if (ImGui::Selectable(label.c_str(), i == chosen)) chosen = i;
    }
}

template <std::size_t N>
RowControl token_combo(const char* id, const std::array<std::string_view, N>& tokens,
                       std::size_t& chosen, void (*choices)(std::size_t&)) {
    return {kTokenWidth, [id, &tokens, &chosen, choices] {
                // Limits the index for display only: with five tokens, an index of 9 shows the
                // fifth while the stored value remains 9.
                const std::string face(tokens[std::min(chosen, tokens.size() - 1)]);
                ImGui::SetNextItemWidth(kTokenWidth);
                // ImGui requires EndCombo only when BeginCombo returned true.
                if (ImGui::BeginCombo(id, face.c_str())) {
                    choices(chosen);
                    ImGui::EndCombo();
                }
            }};
}

void colour_button(std::array<double, 3>& colour) {
    if (const auto chosen = colour_swatch_button("##hf-colour", colour, colour)) colour = *chosen;
}

}  // namespace

// A point is 1/72 inch, so 36 points show as 0.5 in, 12.7 mm or 1.27 cm.
MarginUnit margin_unit(std::uint8_t units) {
    switch (units) {
        case 0:
            return {"in", 1.0 / 72.0, 0.01f, 2};
        case 1:
            return {"mm", 25.4 / 72.0, 0.5f, 1};
        case 2:
            return {"cm", 2.54 / 72.0, 0.01f, 2};
        default:
            return {"pt", 1.0, 0.5f, 1};
    }
}

// In inches, a shown 1.5 is divided by 1/72 and gives 108 points.
double margin_points(double shown, const MarginUnit& unit) {
    const double points = shown / unit.per_point;
    // Has to come before the clamp, which would let NaN through. An infinite value also becomes 0,
    // not the 720-point maximum.
    if (!std::isfinite(points)) return 0;
    return std::clamp(points, 0.0, kMaxMarginPoints);
}

// The span views the caller's strings, so the token lands there directly, with no separator added
// before it.
void insert_hf_token(std::span<std::string, 6> texts, std::size_t target, std::string_view token) {
    if (target < texts.size()) texts[target] += token;
}

// The margins are in the order top, bottom, left, right, and stay in points whatever unit is
// shown.
void hf_text_style_and_margins(double& font_size, std::array<double, 3>& colour, bool& underline,
                               std::array<double, 4>& margins, std::uint8_t units) {
    const float frame = ImGui::GetFrameHeight();
    std::vector<RowControl> row{
        label_control(tr("Font: Helvetica")),
        label_control(tr("Size")),
        {kDragWidth,
         [&font_size] {
             const double min_size = 4, max_size = 72;
             ImGui::SetNextItemWidth(kDragWidth);
             if (ImGui::DragScalar("##hf-size", ImGuiDataType_Double, &font_size, 0.5f, &min_size,
                                   &max_size, "%.1f", ImGuiSliderFlags_AlwaysClamp))
                 font_size = std::clamp(font_size, min_size, max_size);
         }},
        checkbox_control(tr("Underline"), underline),
        {frame, [&colour] { colour_button(colour); }},
    };
    const MarginUnit unit = margin_unit(units);
    const std::string margins_label =
        std::string(tr("Margins")) + " (" + std::string(unit.label) + ")";
    // Index of the "Margins" label, here 5, taken before it is added so that the line break falls
    // in front of it.
    const std::size_t margins_at = row.size();
    row.push_back(label_control(margins_label));
    row.back().spacing = 16.0f;
    constexpr std::array<std::string_view, 4> kNames = {"Top", "Bottom", "Left", "Right"};
    for (std::size_t i = 0; i < margins.size(); ++i) {
        row.push_back(label_control(tr(kNames[i])));
        // The index is captured by value because the closure runs after the loop has ended; the
        // unit is captured by reference and lives until the row is drawn.
        row.push_back({kDragWidth, [&margins, &unit, i] {
                           const double shown_min = 0,
                                        shown_max = kMaxMarginPoints * unit.per_point;
                           double shown = margins[i] * unit.per_point;
                           // The number of decimals follows the value: in inches, 36 points show
                           // as "0.5" and 72 points as "1".
                           const std::string format =
                               "%." + std::to_string(decimals_needed(shown, unit.decimals)) + "f";
                           ImGui::SetNextItemWidth(kDragWidth);
                           // The four fields share one label, so the pushed index is what gives
                           // them separate ImGui ids.
                           ImGui::PushID(static_cast<int>(i));
                           // Only a change is stored back, so an untouched
                           // margin keeps its full precision. The decimals
                           // follow the value, so they must not round a
                           // drag from a whole number to whole steps.
                           if (ImGui::DragScalar("##hf-margin", ImGuiDataType_Double, &shown,
                                                 unit.step, &shown_min, &shown_max, format.c_str(),
                                                 ImGuiSliderFlags_AlwaysClamp |
                                                     ImGuiSliderFlags_NoRoundToFormat))
                               margins[i] = margin_points(shown, unit);
                           ImGui::PopID();
                       }});
    }
    // The margins take a line of their own where the row does not fit.
    wrapping_row(row, margins_at);
}

void hf_page_format_choices(std::size_t& token) { token_choices(kHfPageTokens, token); }
void hf_date_format_choices(std::size_t& token) { token_choices(kHfDateTokens, token); }

void hf_insert_row(std::span<std::string, 6> texts, std::uint32_t& start_page_number,
                   std::size_t target_box, std::size_t& page_token, std::size_t& date_token) {
    // The token index is held by reference and read at the click, so the button inserts the
    // current choice. The span is copied, but still views the caller's texts.
    const auto insert_button = [texts, target_box](std::string_view label, const auto& tokens,
                                                   const std::size_t& token) {
        return RowControl{toolkit_button_width(label), [texts, target_box, label, &tokens, &token] {
                              if (ImGui::Button(std::string(label).c_str()))
                                  insert_hf_token(texts, target_box,
                                                  tokens[std::min(token, tokens.size() - 1)]);
                          }};
    };
    std::vector<RowControl> row{
        token_combo("##hf-page-format", kHfPageTokens, page_token, hf_page_format_choices),
        insert_button(tr("Insert Page Number"), kHfPageTokens, page_token),
        token_combo("##hf-date-format", kHfDateTokens, date_token, hf_date_format_choices),
        insert_button(tr("Insert Date"), kHfDateTokens, date_token),
        label_control(tr("Start page number")),
        {70.0f,
         [&start_page_number] {
             // At a speed of 0.25, four pixels of dragging change the page number by one.
             const std::uint32_t min_start = 1, max_start = kMaxStartPage;
             ImGui::SetNextItemWidth(70.0f);
             if (ImGui::DragScalar("##hf-start", ImGuiDataType_U32, &start_page_number, 0.25f,
                                   &min_start, &max_start, "%u", ImGuiSliderFlags_AlwaysClamp))
                 start_page_number = std::clamp(start_page_number, min_start, max_start);
         }},
    };
    // These positions depend on the order of the list above: 2 is the date drop-down and 4 the
    // start page label, which is also where the row may break.
    row[2].spacing = 12.0f;
    row[4].spacing = 12.0f;
    // The start page number takes a line of its own where the row does not
    // fit.
    wrapping_row(row, 4);
}

}  // namespace ts::ui
