/*
 * Lays out page-range choices as rows of controls and turns a choice into page indices. Both rows
 * first build a list of RowControl entries, each a width and a function that draws it, and then
 * hand the list to wrapping_row, which places them. The entries edit the caller's values through
 * references, so the choice must outlive the call. pages_in_range_subset works without the user
 * interface and applies its own limits, so it does not rely on a row having been drawn.
 */
#include "ui/widgets/page_range_row.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// Ordered as the values of PageSubset, which serve as indices here.
constexpr std::array<std::string_view, 3> kSubsetLabels = {"All pages in range", "Even pages only",
                                                           "Odd pages only"};
constexpr float kNumberWidth = 64.0f;
constexpr float kComboWidth = 170.0f;

std::string shown(std::string_view english) {
    std::string storage;
    // Copied into a string because the returned text may lie in `storage`, which ends with this
    // function.
    return std::string(text_for_imgui(tr(english), storage));
}

std::string_view subset_label(PageSubset subset) {
    const auto index = static_cast<std::size_t>(subset);
    // A value outside the enum, for instance from a cast, shows the first label instead of reading
    // past the array.
    return kSubsetLabels[index < kSubsetLabels.size() ? index : 0];
}

}  // namespace

void page_subset_menu(PageSubset& subset) {
    for (std::size_t i = 0; i < kSubsetLabels.size(); ++i) {
        const auto value = static_cast<PageSubset>(i);
        if (ImGui::Selectable(shown(kSubsetLabels[i]).c_str(), subset == value)) subset = value;
    }
}

void page_range_row(PageRangeChoice& choice, std::uint64_t page_count) {
    // An empty document still gets the valid limits 1 to 1.
    const std::uint64_t last = std::max<std::uint64_t>(page_count, 1);
    const auto number = [&](const char* id, std::uint64_t& value) {
        // Runs after `number` has returned, so `id` and `last` are held by value, while `value`
        // refers to the field in `choice`.
        return RowControl{kNumberWidth, [&choice, &value, id, last] {
                              // Disabling stops input, but unsigned_drag_field still limits the
                              // number: a `from` of 5 with one page becomes 1 even when greyed.
                              ImGui::BeginDisabled(choice.all_pages);
                              unsigned_drag_field(id, value, 1, last, kNumberWidth);
                              ImGui::EndDisabled();
                          }};
    };
    const auto radio = [&choice](std::string_view label, bool all) {
        return radio_control(label, choice.all_pages == all,
                             [&choice, all] { choice.all_pages = all; });
    };
    const SentenceField fields[] = {{"from", number("page-range-from", choice.from)},
                                    {"to", number("page-range-to", choice.to)}};
    std::vector<RowControl> row{radio(tr("All pages"), true)};
    // The text before the first field becomes the label of the second radio button, so the
    // translated sentence decides where the numbers stand.
    for (RowControl& control :
         sentence_controls(tr("Pages from {from} to {to}"), fields,
                           [&](std::string_view lead) { return radio(lead, false); }))
        row.push_back(std::move(control));
    row.push_back(label_control(tr("Subset")));
    row.push_back({kComboWidth, [&choice] {
                       ImGui::SetNextItemWidth(kComboWidth);
                       if (fitted_combo("##mark-subset", shown(subset_label(choice.subset)))) {
                           page_subset_menu(choice.subset);
                           // Belongs inside the condition: ImGui allows EndCombo just after an
                           // opened combo.
                           ImGui::EndCombo();
                       }
                   }});
    ImGui::PushID("page-range-row");
    // The subset (the row's last two controls, its label and drop-down) is
    // what takes a line of its own where the row does not fit.
    wrapping_row(row, row.size() - 2);
    ImGui::PopID();
}

void page_range_row(std::uint8_t& choice, std::uint64_t& from, std::uint64_t& to,
                    std::uint64_t page_count, std::string_view sentence, std::uint8_t range_value) {
    const std::uint64_t last = std::max<std::uint64_t>(page_count, 1);
    // Read once before drawing, so a click on the radio button enables the fields in the next
    // frame.
    const bool chosen = choice == range_value;
    // The page count is text of the sentence; the fields are controls.
    const std::string filled = fill_placeholders(sentence, {{"pages", std::to_string(page_count)}});
    const auto number = [&](const char* id, std::uint64_t& value) {
        return RowControl{kNumberWidth, [&value, id, last, chosen] {
                              ImGui::BeginDisabled(!chosen);
                              unsigned_drag_field(id, value, 1, last, kNumberWidth);
                              ImGui::EndDisabled();
                          }};
    };
    const SentenceField fields[] = {{"from", number("page-range-from", from)},
                                    {"to", number("page-range-to", to)}};
    const std::vector<RowControl> row =
        sentence_controls(filled, fields, [&](std::string_view lead) {
            return radio_control(lead, chosen, [&choice, range_value] { choice = range_value; });
        });
    // Differs from the other row's id, as both use the same field names.
    ImGui::PushID("page-range-line");
    // An index past the end marks no control as the start of a second line.
    wrapping_row(row, row.size());
    ImGui::PopID();
}

std::vector<std::uint64_t> pages_in_range_subset(const PageRangeChoice& choice,
                                                 std::uint64_t page_count) {
    const std::uint64_t first = choice.all_pages ? 1 : std::max<std::uint64_t>(choice.from, 1);
    // The end is cut to the page count, but a range from 4 to 2 is not turned round: the loop does
    // not run and the result is empty.
    const std::uint64_t last = choice.all_pages ? page_count : std::min(choice.to, page_count);
    std::vector<std::uint64_t> pages;
    // The test for 0 ends the loop if `p` wraps round after the largest 64-bit number, where `p <=
    // last` would stay true.
    for (std::uint64_t p = first; p <= last && p != 0; ++p) {
        const bool keep = choice.subset == PageSubset::AllInRange ||
                          (choice.subset == PageSubset::Even && p % 2 == 0) ||
                          (choice.subset == PageSubset::Odd && p % 2 == 1);
        // Even and odd are judged by page number, and the index is one lower: page 2 is stored as
        // 1.
        if (keep) pages.push_back(p - 1);
    }
    return pages;
}

}  // namespace ts::ui
