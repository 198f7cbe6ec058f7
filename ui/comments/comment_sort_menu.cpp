/*
 * Draws the controls that order and fold the comments panel and choose the summary's order,
 * writing the choices straight into the caller's variables. Comments are not sorted and commands
 * are not run here: a picked command leaves as an id. Enum values double as positions in the label
 * tables, so the two orders must match.
 */
#include "ui/comments/comment_sort_menu.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/chrome/menu_items.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// The position is the CommentSortMode value: picking entry 2, "Date", casts 2 back to the mode.
constexpr std::string_view kSortLabels[] = {"Page", "Author", "Date", "Type", "Colour"};
constexpr std::string_view kSummaryLabels[] = {"Page", "Author", "Date", "Type"};

}  // namespace

bool page_group_header(bool expanded, std::span<const PageInfo> pages, std::uint64_t page,
                       const ThemePalette& palette, std::size_t count) {
    // The page number keeps the headers' ids apart, since they share the button id "page-label".
    ImGui::PushID(static_cast<int>(page));
    const std::string_view tip = expanded ? "Collapse" : "Expand";
    bool clicked =
        icon_button(expanded ? "chevron-down" : "chevron-right", 18.0f, false, tr(tip)).clicked;
    ImGui::SameLine(0.0f, 4.0f);
    // Pages count from 0, so page 4 without an entry in the list is shown as "5".
    const std::string label_text =
        page < pages.size() ? pages[page].label : std::to_string(page + 1);
    const std::string label = fill_placeholders(tr("Page {label}"), {{"label", label_text}});
    const FontId font = semibold_font(12.5f);
    const ImVec2 size = text_size(font, label);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Centres the label on the 18 high chevron: a 14 high text moves down by 2.
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + (18.0f - size.y) / 2));
    // With |= the label button still runs after a click on the chevron, and the item rectangle
    // read below is the label's.
    clicked |= ImGui::InvisibleButton("page-label", size);
    draw_text(ImGui::GetWindowDrawList(), font, ImGui::GetItemRectMin(),
              ImGui::GetColorU32(to_imgui(palette.text_secondary)), label);
    ImGui::SameLine();
    page_group_count(count, palette);
    ImGui::PopID();
    return clicked;
}

void page_group_count(std::size_t count, const ThemePalette& palette) {
    const std::string text = std::to_string(count);
    const ImVec2 size = text_size({13.0f}, text);
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    // Right-aligned, but not left of the cursor when space is short, so the count does not run
    // over the label.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - size.x));
    font_label({13.0f}, palette.text_muted, text);
}

std::vector<std::uint64_t> all_comment_pages(std::span<const annot::CommentRecord> records) {
    std::vector<std::uint64_t> pages;
    pages.reserve(records.size());
    for (const annot::CommentRecord& record : records) pages.push_back(record.page);
    // unique drops only equal neighbours, hence the sort: 3, 1, 3 becomes 1, 3, 3 and then 1, 3.
    std::ranges::sort(pages);
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

void comments_options_menu(CommentSortMode& sort_mode, std::vector<std::uint64_t>& collapsed_pages,
                           std::span<const annot::CommentRecord> records, bool comments_hidden,
                           std::optional<std::string>& chosen_command) {
    reserve_content_width(220.0f);
    ImGui::TextUnformatted(imgui_text(tr("Sort by")).c_str());
    for (std::size_t mode = 0; mode < std::size(kSortLabels); ++mode) {
        const bool current = static_cast<std::size_t>(sort_mode) == mode;
        if (themed_radio_button(tr(kSortLabels[mode]), current).clicked) {
            sort_mode = static_cast<CommentSortMode>(mode);
            // The Selectable entries below close the popup by ImGui's default; a sort choice has
            // to ask for it.
            ImGui::CloseCurrentPopup();
        }
    }
    // Tested after the radio buttons, so switching to or from Page shows or hides these entries in
    // the same frame.
    if (sort_mode == CommentSortMode::Page) {
        ImGui::Separator();
        if (ImGui::Selectable(imgui_label(tr("Collapse all pages")).c_str()))
            collapsed_pages = all_comment_pages(records);
        if (ImGui::Selectable(imgui_label(tr("Expand all pages")).c_str())) collapsed_pages.clear();
    }
    ImGui::Separator();
    struct Entry {
        std::string_view label;
        std::string_view command;
    };
    const Entry entries[] = {
        {comments_hidden ? "Show all comments" : "Hide all comments", "comment.hide_all"},
        {"Create PDF comment summary…", "comment.summarize"},
        {"Export all to data file…", "comment.export"},
        {"Import comments…", "comment.import"},
    };
    // Without a click chosen_command keeps the value it came with.
    for (const Entry& entry : entries) {
        if (ImGui::Selectable(imgui_label(tr(entry.label)).c_str()))
            chosen_command = std::string(entry.command);
    }
}

bool summary_sort_row(SummarySortOrder& order) {
    ImGui::TextUnformatted(imgui_text(tr("Sort comments by:")).c_str());
    ImGui::SameLine();
    bool changed = false;
    // Made before the choices run, so a new pick shows in the closed box from the next frame.
    const std::string current = imgui_text(tr(kSummaryLabels[static_cast<std::size_t>(order)]));
    if (ImGui::BeginCombo("##summary-sort", current.c_str())) {
        changed = summary_sort_choices(order);
        ImGui::EndCombo();
    }
    return changed;
}

bool summary_sort_choices(SummarySortOrder& order) {
    bool changed = false;
    for (std::size_t value = 0; value < std::size(kSummaryLabels); ++value) {
        const bool current = static_cast<std::size_t>(order) == value;
        // Picking the entry already in use does not count as a change, so the caller gets false.
        if (ImGui::Selectable(imgui_label(tr(kSummaryLabels[value])).c_str(), current) &&
            !current) {
            order = static_cast<SummarySortOrder>(value);
            changed = true;
        }
    }
    return changed;
}

}  // namespace ts::ui
