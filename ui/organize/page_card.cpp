/*
 * Draws the controls of one page card and passes clicks on through the tab's selection,
 * pending_edit or a returned Response. compact_row_scope sets the spacing and the disabled state,
 * then page_card_buttons draws the three buttons, the last through page_card_delete_button. The
 * edits carry the page index, while the label serves only the texts shown or recorded for a
 * button.
 */
#include "ui/organize/page_card.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <string>

#include "ui/canvas/navigation.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/organize/page_grid_layout.hpp"
#include "ui/panels/pages_tab.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

// Translates the template before filling it, so one lookup text serves all pages, whatever their
// labels.
std::string card_tip(std::string_view text, std::string_view label) {
    return fill_placeholders(tr(text), {{"label", std::string(label)}});
}

}  // namespace

void page_grid_context_menu(DocumentTab& tab, std::uint64_t page, bool can_edit) {
    // A page already selected leaves the selection alone: a menu opened on one of five selected
    // pages keeps all five.
    if (!tab.selected_pages.contains(page)) {
        tab.selected_pages = {page};
        tab.selection_anchor = page;
        go_to_page(tab.view, page);
        // Read after go_to_page, so the target is the page the view settled on and not simply the
        // argument.
        tab.page_grid_target = tab.view.current_page;
    }
    page_order_menu_entries(tab, can_edit);
}

void compact_row_scope(bool enabled, std::uint64_t page, std::string_view label,
                       std::uint64_t page_count,
                       std::optional<engine::DocumentEdit>& pending_edit) {
    // button_row_width counts on this spacing: 3 buttons of 26 and 2 gaps of 3 make 84.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kCardButtonSpacing, kCardButtonSpacing));
    ImGui::BeginGroup();
    ImGui::BeginDisabled(!enabled);
    page_card_buttons(page, label, page_count, pending_edit);
    ImGui::EndDisabled();
    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

void page_card_buttons(std::uint64_t page, std::string_view label, std::uint64_t page_count,
                       std::optional<engine::DocumentEdit>& pending_edit) {
    const std::string left = card_tip("Rotate page {label} counterclockwise", label);
    if (icon_button("rotate-ccw", kCardButtonSize, false, left).clicked)
        pending_edit = engine::edits::RotatePages{{page}, -90};
    ImGui::SameLine();
    const std::string right = card_tip("Rotate page {label} clockwise", label);
    if (icon_button("rotate-cw", kCardButtonSize, false, right).clicked)
        pending_edit = engine::edits::RotatePages{{page}, 90};
    ImGui::SameLine();
    // With one page left the button is disabled, as a document must keep a page.
    if (page_card_delete_button(label, page_count >= 2))
        pending_edit = engine::edits::DeletePages{{page}};
}

bool page_card_delete_button(std::string_view label, bool allowed) {
    ImGui::BeginDisabled(!allowed);
    const bool clicked =
        icon_button("trash-2", kCardButtonSize, false, card_tip("Delete page {label}", label))
            .clicked;
    ImGui::EndDisabled();
    // Tests allowed again, so the result does not depend on what a disabled button reports.
    return clicked && allowed;
}

Response put_check_button(const ImRect& rect, bool selected, std::string_view label) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ThemePalette palette = theme_palette(context);
    // GetID hashes the name with the current id stack, so the caller must have an id of the card
    // pushed, or all check buttons share one id.
    const Response r = interact_rect(ImGui::GetID("check"), rect);
    record_widget(
        r, WidgetRole::CheckBox, [&] { return card_tip("Select page {label}", label); },
        toggled_facts(selected));
    const ButtonAnim anim = chrome_button_anim(context, r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const Color32 fill =
        selected ? palette.accent : button_background(palette, anim.hover, anim.down, false);
    // A fully transparent background is swapped for the surface colour, so an unselected box is
    // still filled.
    list->AddRectFilled(rect.Min, rect.Max, styled(fill.a == 0 ? palette.surface_bg : fill), 4.0f);
    if (!selected) list->AddRect(rect.Min, rect.Max, styled(palette.border), 4.0f, 0, 1.0f);
    if (selected)
        icon_image(rect, "check", std::round(rect.GetWidth() * 0.7f), palette.accent_text);
    return r;
}

}  // namespace ts::ui
