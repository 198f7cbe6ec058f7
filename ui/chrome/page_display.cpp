/*
 * Draws the page display entries and turns a click into a command id for the caller to run.
 * page_display_menu wraps its own entries around page_display_items, and at most one id comes back
 * per frame. Only the two zoom entries change the tab here.
 */
#include "ui/chrome/page_display.hpp"

#include <imgui.h>

#include "ui/canvas/tab_state.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/chrome/view_changes.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

bool entry(std::string_view label) { return shortcut_menu_item(tr(label), {}).clicked; }

}  // namespace

std::optional<std::string_view> page_display_items(const DocumentTab& tab) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    font_label(toolkit_style(context).text.small, theme_palette(context).text_muted,
               tr("Page display"));
    std::optional<std::string_view> layout;
    if (themed_radio_button(tr("Single page"), !tab.view.two_up).clicked) {
        layout = "view.layout.single";
    }
    if (themed_radio_button(tr("Two-page view"), tab.view.two_up).clicked) {
        layout = "view.layout.two_up";
    }
    ImGui::Separator();
    // Copies: the commands change the tab, the check boxes only choose.
    bool continuous = tab.view.continuous;
    const bool continuous_changed =
        add_themed_checkbox(tr("Continuous scrolling"), continuous).clicked;
    bool cover = tab.view.cover_page;
    const bool cover_changed =
        scope_enabled_if(tab.view.two_up, tr("Show cover page in two-page view"), cover).clicked;

    std::optional<std::string_view> chosen;
    // One id can be returned, so the order of these branches decides which change wins if several
    // arrive in one frame.
    if (cover_changed) {
        chosen = "view.layout.cover";
    } else if (continuous_changed) {
        chosen = "view.continuous";
    } else {
        chosen = layout;
    }
    // The controls do not have to close the menu themselves; a frame without a choice leaves it
    // open.
    if (chosen) ImGui::CloseCurrentPopup();
    return chosen;
}

std::optional<std::string_view> page_display_menu(DocumentTab& tab) {
    // The minimum applies to the whole popup, so the padding of both sides is taken off: with 8
    // points a side, 220 leaves 204 for the content.
    reserve_content_width(kPageDisplayMenuMinWidth - 2.0f * ImGui::GetStyle().WindowPadding.x);
    std::optional<std::string_view> chosen;
    if (entry("Fit to width scrolling")) chosen = "view.fit_width_scrolling";
    if (entry("Fit one full page")) chosen = "view.fit_one_page";
    ImGui::Separator();
    if (entry("Actual size")) {
        actual_size(tab.view);
        // No id is set for this entry, so the close at the end of the function would not happen
        // for it.
        ImGui::CloseCurrentPopup();
    }
    if (entry("Zoom to page level")) {
        zoom_to_page_level(tab.view);
        ImGui::CloseCurrentPopup();
    }
    if (entry("Fit visible")) chosen = "view.fit_visible";
    ImGui::Separator();
    // Assigned only when an item was chosen; an empty result would otherwise erase a fit entry
    // clicked above.
    if (const auto items = page_display_items(tab)) chosen = items;
    ImGui::Separator();
    if (entry("Read mode")) chosen = "view.read_mode";
    if (entry("Full screen mode")) chosen = "view.full_screen";
    if (chosen) ImGui::CloseCurrentPopup();
    return chosen;
}

}  // namespace ts::ui
