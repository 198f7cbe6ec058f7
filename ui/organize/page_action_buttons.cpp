/*
 * Draws the page action block and turns a click into a value in the caller's slot: a DocumentEdit,
 * a QueuedTabAction or a command name. organize_actions wraps the block in one disabled scope,
 * calls page_operation_buttons for the icon row, and calls insert_pages_menu while the Insert
 * popup is open. Edits are built from the targets as they stand in the frame of the click.
 */
#include "ui/organize/page_action_buttons.hpp"

#include <imgui.h>

#include <cmath>
#include <limits>
#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/organize/toolbar_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

constexpr float kButtonSide = 34.0f;
constexpr float kButtonGap = 6.0f;
// The first field of a QueuedTabAction. It alone tells the queued requests of this block apart, as
// their other fields are equal.
constexpr std::uint8_t kPickFilesToInsert = 0;
constexpr std::uint8_t kReplacePages = 2;
constexpr std::uint8_t kExtractPages = 4;
constexpr std::uint8_t kSplit = 5;

// A box side: its absolute length, at least 1 (not a number counts as 1).
double side(float a, float b) {
    // The corners may come in either order: 0 and 612 give 612 both ways.
    const double length = std::fabs(static_cast<double>(a) - static_cast<double>(b));
    // NaN is tested first because std::max(NaN, 1.0) compares false and would return the NaN.
    return std::isnan(length) ? 1.0 : std::max(length, 1.0);
}

bool menu_item(std::string_view label) { return ImGui::Selectable(imgui_label(tr(label)).c_str()); }

}  // namespace

edits::InsertBlankPage blank_page_after(std::span<const PageInfo> pages, std::uint64_t anchor) {
    // Anchor 4 gives position 5. The largest value stays as it is, since adding 1 would wrap to 0
    // and put the page first.
    const std::uint64_t at =
        anchor == std::numeric_limits<std::uint64_t>::max() ? anchor : anchor + 1;
    // Tested before indexing; an empty list ends here too.
    if (anchor >= pages.size()) return {at, 612, 792};
    const PageInfo& page = pages[anchor];
    return {at, side(page.x1, page.x0), side(page.y1, page.y0)};
}

Response delete_pages_button(bool allowed) {
    ImGui::BeginDisabled(!allowed);
    const Response r = icon_button("trash-2", kButtonSide, false, tr("Delete pages (Delete)"));
    ImGui::EndDisabled();
    return r;
}

void page_operation_buttons(const PageTargets& targets, OrganizeAction& slot) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kButtonGap, kButtonGap));
    if (icon_button("rotate-ccw", kButtonSide, false, tr("Rotate counterclockwise")).clicked)
        slot = engine::DocumentEdit{edits::RotatePages{targets.pages, -90}};
    ImGui::SameLine();
    if (icon_button("rotate-cw", kButtonSide, false, tr("Rotate clockwise")).clicked)
        slot = engine::DocumentEdit{edits::RotatePages{targets.pages, 90}};
    ImGui::SameLine();
    // Targets are counted, not compared: 2 of 3 pages may go, 3 of 3 may not. A page listed twice
    // would count twice.
    if (delete_pages_button(targets.pages.size() < targets.page_count).clicked)
        slot = engine::DocumentEdit{edits::DeletePages{targets.pages}};
    ImGui::SameLine();
    if (icon_button("file-output", kButtonSide, false, tr("Extract pages to a new document"))
            .clicked)
        slot = QueuedTabAction{kExtractPages, 0, false, {}};
    ImGui::PopStyleVar();
}

void insert_pages_menu(const PageTargets& targets, OrganizeAction& slot) {
    if (menu_item("Insert a blank page after the selection"))
        slot = engine::DocumentEdit{blank_page_after(targets.page_list, targets.anchor)};
    if (menu_item("Insert pages from a file\u2026"))
        slot = QueuedTabAction{kPickFilesToInsert, 0, false, {}};
    // The view points at a string literal, so it stays valid after this call.
    if (menu_item("Duplicate pages")) slot = std::string_view("page.duplicate");
}

void organize_actions(bool enabled, const PageTargets& targets, OrganizeAction& slot,
                      const ThemePalette& palette) {
    ImGui::BeginDisabled(!enabled);
    page_operation_buttons(targets, slot);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    const Response insert = toolbar_button(palette, "file-plus-2", "Insert", false, true);
    if (insert.clicked) ImGui::OpenPopup("organize-insert");
    place_popup_below("organize-insert", insert.rect);
    // ImGui wants EndPopup only when BeginPopup returned true, so it stays inside the branch.
    if (ImGui::BeginPopup("organize-insert")) {
        insert_pages_menu(targets, slot);
        ImGui::EndPopup();
    }
    if (toolbar_button(palette, "replace", "Replace", false, false).clicked)
        slot = QueuedTabAction{kReplacePages, 0, false, {}};
    if (toolbar_button(palette, "scissors", "Split", false, false).clicked)
        slot = QueuedTabAction{kSplit, 0, false, {}};
    ImGui::EndDisabled();
}

}  // namespace ts::ui
