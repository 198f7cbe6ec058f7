/*
 * Draws the fields of the page numbering dialog with ImGui and writes what the user enters
 * straight into the caller's variables. page_label_rows lays out four labelled rows and hands the
 * page range and the style list to two smaller functions, which can be drawn on their own too.
 * Nothing is kept between frames here, so the caller must hold the values and pass them again in
 * each frame.
 */
#include "ui/comments/page_label_rows.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/number_fields.hpp"

namespace ts::ui {

namespace {

using Style = organize::PageLabelStyle;

// The drop-down's order: each lower-case form before its upper-case one.
constexpr std::array<Style, 6> kListed = {Style::Decimal,      Style::LowerRoman,
                                          Style::UpperRoman,   Style::LowerLetters,
                                          Style::UpperLetters, Style::Unnumbered};

constexpr float kRangeFieldWidth = 70.0f;
constexpr float kPrefixWidth = 160.0f;

}  // namespace

// The samples show the numbering itself and stay untranslated; Unnumbered leaves the switch for
// the translated text at the end.
std::string page_label_style_text(Style style) {
    switch (style) {
        case Style::Decimal:
            return "1, 2, 3";
        case Style::UpperRoman:
            return "I, II, III";
        case Style::LowerRoman:
            return "i, ii, iii";
        case Style::UpperLetters:
            return "A, B, C";
        case Style::LowerLetters:
            return "a, b, c";
        case Style::Unnumbered:
            break;
    }
    return std::string(tr("None (prefix only)"));
}

void page_range_row(std::uint64_t& first_page, std::uint64_t& last_page, std::uint64_t page_count,
                    Color32 secondary_text) {
    // A page count of 0 would give the range 1 to 0, so the upper bound is at least 1; the label
    // still shows the real count.
    const std::uint64_t last = std::max<std::uint64_t>(page_count, 1);
    // The inner lambda keeps a reference to the caller's number and a copy of last, so it stays
    // valid after number returns.
    const auto number = [last](const char* id, std::uint64_t& value) {
        return RowControl{kRangeFieldWidth, [id, &value, last] {
                              unsigned_drag_field(id, value, 1, last, kRangeFieldWidth);
                          }};
    };
    // One sentence, so a translation puts the fields where its grammar has
    // them; the page count is of the secondary colour.
    const std::string pages = std::to_string(page_count);
    const SentenceField fields[] = {{"from", number("first_page", first_page)},
                                    {"to", number("last_page", last_page)},
                                    {"pages", label_control(pages, to_imgui(secondary_text))}};
    const std::vector<RowControl> row = sentence_controls(tr("{from} to {to} of {pages}"), fields);
    wrapping_row(row, row.size());
}

void page_label_style_choices(Style& style) {
    for (const Style listed : kListed) {
        if (ImGui::Selectable(page_label_style_text(listed).c_str(), listed == style))
            style = listed;
    }
}

void page_label_rows(std::uint64_t& first_page, std::uint64_t& last_page, Style& style,
                     std::string& prefix, std::uint32_t& start, std::uint64_t page_count,
                     Color32 secondary_text) {
    grid_row_label(tr("Pages"));
    page_range_row(first_page, last_page, page_count, secondary_text);
    grid_row_label(tr("Style"));
    ImGui::SetNextItemWidth(kPrefixWidth);
    // EndCombo may be called only when BeginCombo returned true, that is while the list is open.
    // The ## keeps the ID but shows no label, as the grid row already has one.
    if (ImGui::BeginCombo("##label_style", page_label_style_text(style).c_str())) {
        page_label_style_choices(style);
        ImGui::EndCombo();
    }
    grid_row_label(tr("Prefix"));
    ImGui::SetNextItemWidth(kPrefixWidth);
    ImGui::InputText("##prefix", &prefix);
    grid_row_label(tr("Start"));
    // The drag field edits 64-bit values, so start goes through a wider copy; kMaxLabelStart
    // (99999) fits the 32 bits it returns to.
    std::uint64_t wide = start;
    unsigned_drag_field("start", wide, 1, kMaxLabelStart, kRangeFieldWidth);
    start = static_cast<std::uint32_t>(wide);
}

}  // namespace ts::ui
