#include "ui/widgets/page_range_row.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr std::array<std::string_view, 3> kSubsetLabels = {"All pages in range", "Even pages only",
                                                           "Odd pages only"};
constexpr float kNumberWidth = 64.0f;
constexpr float kComboWidth = 170.0f;

std::string shown(std::string_view english) {
    std::string storage;
    return std::string(text_for_imgui(tr(english), storage));
}

std::string_view subset_label(PageSubset subset) {
    const auto index = static_cast<std::size_t>(subset);
    return kSubsetLabels[index < kSubsetLabels.size() ? index : 0];
}

// One control of the row and the width it takes.
struct RowControl {
    float width;
    std::function<void()> draw;
};

float row_width(const std::vector<RowControl>& row) {
    float width = 0.0f;
    for (const RowControl& control : row) width += control.width;
    return width + ImGui::GetStyle().ItemSpacing.x * static_cast<float>(row.size() - 1);
}

}  // namespace

void page_subset_menu(PageSubset& subset) {
    for (std::size_t i = 0; i < kSubsetLabels.size(); ++i) {
        const auto value = static_cast<PageSubset>(i);
        if (ImGui::Selectable(shown(kSubsetLabels[i]).c_str(), subset == value)) subset = value;
    }
}

void page_range_row(PageRangeChoice& choice, std::uint64_t page_count) {
    const std::uint64_t last = std::max<std::uint64_t>(page_count, 1);
    const auto number = [&](const char* id, std::uint64_t& value) {
        return RowControl{kNumberWidth, [&choice, &value, id, last] {
                              ImGui::BeginDisabled(choice.all_pages);
                              unsigned_drag_field(id, value, 1, last, kNumberWidth);
                              ImGui::EndDisabled();
                          }};
    };
    const auto label = [](std::string_view english) {
        return RowControl{label_width(tr(english)), [english] {
                              ImGui::AlignTextToFramePadding();
                              ImGui::TextUnformatted(shown(english).c_str());
                          }};
    };
    const auto radio = [&](std::string_view english, bool all) {
        return RowControl{
            themed_control_width(tr(english)), [&choice, english, all] {
                if (themed_radio_button(shown(english), choice.all_pages == all).clicked) {
                    choice.all_pages = all;
                }
            }};
    };
    std::vector<RowControl> row{
        radio("All pages", true),
        radio("Pages from", false),
        number("page-range-from", choice.from),
        label("to"),
        number("page-range-to", choice.to),
        label("Subset"),
        {kComboWidth,
         [&choice] {
             ImGui::SetNextItemWidth(kComboWidth);
             if (ImGui::BeginCombo("##mark-subset", shown(subset_label(choice.subset)).c_str())) {
                 page_subset_menu(choice.subset);
                 ImGui::EndCombo();
             }
         }},
    };
    ImGui::PushID("page-range-row");
    // The subset (the row's last two controls, its label and drop-down)
    // takes a line of its own where the whole row would pass the dialog's
    // edge (a narrow dialog, or another language's longer labels).
    const std::size_t subset_at = row.size() - 2;
    const bool wrap = row_width(row) > ImGui::GetContentRegionAvail().x;
    std::optional<ControlRow> line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (!line || (wrap && i == subset_at)) line.emplace();
        line->place(row[i].width);
        row[i].draw();
    }
    ImGui::PopID();
}

void page_range_row(std::uint8_t& choice, std::uint64_t& from, std::uint64_t& to,
                    std::uint64_t page_count, std::string_view radio_label,
                    std::uint8_t range_value) {
    const std::uint64_t last = std::max<std::uint64_t>(page_count, 1);
    const bool chosen = choice == range_value;
    const std::string count_label =
        fill_placeholders(tr("of {name}"), {{"name", std::to_string(page_count)}});
    const auto number = [&](const char* id, std::uint64_t& value) {
        return RowControl{kNumberWidth, [&value, id, last, chosen] {
                              ImGui::BeginDisabled(!chosen);
                              unsigned_drag_field(id, value, 1, last, kNumberWidth);
                              ImGui::EndDisabled();
                          }};
    };
    const auto text = [](std::string_view translated) {
        return RowControl{
            label_width(translated), [translated] {
                std::string storage;
                ImGui::AlignTextToFramePadding();
                ImGui::TextUnformatted(std::string(text_for_imgui(translated, storage)).c_str());
            }};
    };
    std::vector<RowControl> row{
        {themed_control_width(tr(radio_label)),
         [&choice, radio_label, range_value, chosen] {
             if (themed_radio_button(shown(radio_label), chosen).clicked) choice = range_value;
         }},
        number("page-range-from", from),
        text(tr("to")),
        number("page-range-to", to),
        text(count_label),
    };
    ImGui::PushID("page-range-line");
    ControlRow line;
    for (const RowControl& control : row) {
        line.place(control.width);
        control.draw();
    }
    ImGui::PopID();
}

std::vector<std::uint64_t> pages_in_range_subset(const PageRangeChoice& choice,
                                                 std::uint64_t page_count) {
    const std::uint64_t first = choice.all_pages ? 1 : std::max<std::uint64_t>(choice.from, 1);
    const std::uint64_t last = choice.all_pages ? page_count : std::min(choice.to, page_count);
    std::vector<std::uint64_t> pages;
    for (std::uint64_t p = first; p <= last && p != 0; ++p) {
        const bool keep = choice.subset == PageSubset::AllInRange ||
                          (choice.subset == PageSubset::Even && p % 2 == 0) ||
                          (choice.subset == PageSubset::Odd && p % 2 == 1);
        if (keep) pages.push_back(p - 1);
    }
    return pages;
}

}  // namespace ts::ui
