/*
 * Draws the range field with its drop-down of page subsets and reports what happened, without
 * changing the selection itself. Typed text is edited in the caller's string, and leaving the
 * field sets commit. A menu choice is returned as a list of page indices. The caller pushes the
 * document's ID scope around the row and decides what to do with the result.
 */
#include "ui/organize/organize_range_row.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/page_display.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/text_trim.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

constexpr float kDropDownSide = 26.0f;

struct Subset {
    std::string_view label;
    // In the table below, 0 leaves the pages unfiltered, 1 stands for even and 2 for odd; in
    // orientation, 1 is landscape and 2 portrait.
    std::uint8_t parity;  // as filter_pages reads it
    std::uint8_t orientation;
};
constexpr Subset kSubsets[] = {
    {"All pages", 0, 0},       {"Even pages", 1, 0},     {"Odd pages", 2, 0},
    {"Landscape pages", 0, 1}, {"Portrait pages", 0, 2},
};

}  // namespace

std::optional<std::vector<std::uint64_t>> organize_subset_menu(std::span<const PageInfo> pages) {
    std::vector<engine::PageGeometry> geometry;
    geometry.reserve(pages.size());
    for (const PageInfo& p : pages)
        geometry.push_back({p.x0, p.y0, p.x1, p.y1, p.width, p.height, p.rotation});
    // The filter starts from the full list of zero-based indices: three pages give {0, 1, 2}.
    std::vector<std::uint64_t> every(pages.size());
    for (std::uint64_t i = 0; i < every.size(); ++i) every[i] = i;
    std::optional<std::vector<std::uint64_t>> chosen;
    for (const Subset& subset : kSubsets) {
        if (ImGui::Selectable(imgui_label(tr(subset.label)).c_str()))
            chosen = engine::filter_pages(geometry, every, subset.parity, subset.orientation);
    }
    // "None" returns an empty list, which differs from the nullopt of a frame without a click: the
    // first clears the selection, the second leaves it.
    if (ImGui::Selectable(imgui_label(tr("None")).c_str())) chosen = std::vector<std::uint64_t>{};
    return chosen;
}

void push_range_field_scope(std::uint64_t document_id) {
    const auto* bytes = reinterpret_cast<const char*>(&document_id);
    // Passing the raw bytes hashes the full 64-bit ID, where an int overload would narrow it. The
    // caller must match this with PopID.
    ImGui::PushID(bytes, bytes + sizeof document_id);
}

RangeRowResult organize_range_row(std::string& text, std::uint64_t current_page,
                                  std::span<const PageInfo> pages, bool let_go) {
    RangeRowResult result;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The drop-down button and the space before it take the rest of the row.
    const float width =
        std::max(40.0f, ImGui::GetContentRegionAvail().x - kDropDownSide - style.ItemSpacing.x);
    const std::string placeholder = std::to_string(current_page + 1);
    const bool enabled = !drawing_disabled();
    // In a row 300 wide with a spacing of 8, the field gets 300 - 26 - 8 = 266; it does not shrink
    // below 40.
    ImGui::SetNextItemWidth(width);
    std::size_t limit = kRangeFieldLimit;
    ImGui::InputTextWithHint(kRangeFieldLabel, placeholder.c_str(), &text,
                             ImGuiInputTextFlags_CallbackEdit, cut_to_character_limit, &limit);
    // The field's label is hidden; readers of the widget tree get its name.
    WidgetFacts facts;
    facts.value = text;
    facts.description = placeholder;
    record_last_item(WidgetRole::TextInput, tr("Selected pages"), std::move(facts));
    // This asks about the last item drawn, so it must come before the chevron button. It is true
    // however the field was left and whether or not its text changed.
    const bool left = ImGui::IsItemDeactivated();
    // After Escape or an outside selection change the field is also left, and let_go keeps that
    // from being taken as a commit.
    result.commit = enabled && !let_go && left;
    ImGui::SameLine(0.0f, style.ItemSpacing.x);
    const Response chevron = icon_button("chevron-down", kDropDownSide, false, tr("Select pages"));
    if (chevron.clicked) ImGui::OpenPopup("organize-subsets");
    place_popup_below("organize-subsets", chevron.rect, PopupEdge::Right);
    if (ImGui::BeginPopup("organize-subsets")) {
        result.subset = organize_subset_menu(pages);
        // "None" closes the menu as well, because the optional is set even though its list is
        // empty.
        if (result.subset) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    return result;
}

}  // namespace ts::ui
