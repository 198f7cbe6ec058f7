#include "ui/app/view_menu.hpp"

#include <imgui.h>

#include "ui/app/app.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/chrome/page_display.hpp"
#include "ui/chrome/side_rail.hpp"
#include "ui/chrome/view_changes.hpp"
#include "ui/chrome/zoom_steps.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/commands/menus.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/preferences/theme_menu.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

std::string hint(const Shortcut& key) { return shortcut_text(ImGui::GetCurrentContext(), key); }

bool item(std::string_view label, const Shortcut& key) {
    return shortcut_menu_item(tr(label), hint(key)).clicked;
}

void caption(std::string_view text, Color32 colour) {
    font_label(toolkit_style(ImGui::GetCurrentContext()).text.small, colour, tr(text));
}

// The tab's entries 1 to 17; false when "Fit visible" ended the body.
bool tab_entries(App& app, DocumentTab& tab, Color32 caption_colour) {
    ViewState& view = tab.view;
    caption("Zoom", caption_colour);
    if (item("Actual size", {"1", true, false, false})) actual_size(view);
    if (item("Zoom to page level", {"0", true, false, false})) view.zoom_mode = ZoomMode::FitPage;
    if (item("Fit to width", {"2", true, false, false})) view.zoom_mode = ZoomMode::FitWidth;
    if (shortcut_menu_item(tr("Fit to height"), {}).clicked) {
        view.zoom_mode = ZoomMode::FitHeight;
        view.scroll_request = ScrollRequest{view.current_page, 0.0f};
    }
    if (shortcut_menu_item(tr("Fit visible"), fit_visible_hint()).clicked) {
        ImGui::CloseCurrentPopup();
        invoke_command(app, "view.fit_visible");
        return false;
    }
    if (item("Zoom in", {"+", true, false, false})) zoom_step(tab, true);
    if (item("Zoom out", {"\u2212", true, false, false})) zoom_step(tab, false);
    if (item("Rotate view clockwise", {"+", true, true, false})) rotate_view(view, 90);
    if (item("Rotate view counterclockwise", {"\u2212", true, true, false})) rotate_view(view, 270);
    ImGui::Separator();
    caption("Page navigation", caption_colour);
    if (shortcut_menu_item(tr("Previous view"), hint({"[", true, false, false}),
                           !view.back_history.empty())
            .clicked) {
        step_view_history(view, false);
    }
    if (shortcut_menu_item(tr("Next view"), hint({"]", true, false, false}),
                           !view.forward_history.empty())
            .clicked) {
        step_view_history(view, true);
    }
    ImGui::Separator();
    if (const auto chosen = page_display_items(tab)) invoke_command(app, *chosen);
    ImGui::Separator();
    return true;
}

void submenu(std::string_view title, App& app, void (*body)(App&)) {
    if (!begin_list_menu(app.gui_context.get(), title)) return;
    body(app);
    ImGui::EndMenu();
}

}  // namespace

std::string fit_visible_hint() {
    const CommandEntry* row = find_command("view.fit_visible");
    return row && row->shortcut ? hint(*row->shortcut) : std::string();
}

void view_menu(App& app, Color32 caption_colour) {
    if (DocumentTab* tab = active_document_tab(app.documents)) {
        if (!tab_entries(app, *tab, caption_colour)) return;
    }
    command_menu(app, "View");
    submenu("Display theme", app, [](App& menu_app) {
        if (const auto command = appearance_menu(menu_app.settings.theme, menu_app.requests))
            invoke_command(menu_app, *command);
    });
    submenu("Side panels", app, [](App& menu_app) { side_panels_menu(menu_app.workspace); });
}

}  // namespace ts::ui
