/*
 * Draws the View menu from top to bottom and applies a clicked entry in the same frame. Zoom, fit,
 * rotation and history entries change the active tab directly; "Fit visible" and a chosen page
 * display command go out through ViewMenuCalls. Without an active tab the tab's entries are left
 * out and the rest is still drawn.
 */
#include "ui/chrome/view_menu.hpp"

#include <imgui.h>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/chrome/page_display.hpp"
#include "ui/chrome/side_rail.hpp"
#include "ui/chrome/view_changes.hpp"
#include "ui/chrome/zoom_steps.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

std::string hint(const Shortcut& key) { return shortcut_text(ImGui::GetCurrentContext(), key); }

// Translates the label and returns true in the frame of the click. The shortcut is passed on as
// hint text only; choosing what happens is up to the caller.
bool item(std::string_view label, const Shortcut& key) {
    return shortcut_menu_item(tr(label), hint(key)).clicked;
}

void caption(std::string_view text, Color32 colour) {
    font_label(toolkit_style(ImGui::GetCurrentContext()).text.small, colour, tr(text));
}

// The tab's entries 1 to 17; false when "Fit visible" ended the body.
bool tab_entries(const ViewMenuCalls& calls, DocumentTab& tab, Color32 caption_colour) {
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
        // Closes the menu before the command runs. The false then makes view_menu stop, so nothing
        // further is drawn in a menu that is going away.
        ImGui::CloseCurrentPopup();
        calls.run_command("view.fit_visible");
        return false;
    }
    if (item("Zoom in", {"+", true, false, false})) zoom_step(tab, true);
    if (item("Zoom out", {"\u2212", true, false, false})) zoom_step(tab, false);
    if (item("Rotate view clockwise", {"+", true, true, false})) rotate_view(view, 90);
    // A quarter turn back is written as 270 forward, which keeps the angle positive.
    if (item("Rotate view counterclockwise", {"\u2212", true, true, false})) rotate_view(view, 270);
    ImGui::Separator();
    caption("Page navigation", caption_colour);
    // The last argument enables the entry, so it can't be clicked while there is no history to
    // step through.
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
    // Holds a command id only when the chosen item has to be run as a command.
    if (const auto chosen = page_display_items(tab)) calls.run_command(*chosen);
    ImGui::Separator();
    return true;
}

void submenu(const ShellContext* shell, std::string_view title, const std::function<void()>& body) {
    // EndMenu may only be called for a menu that is open, so a closed one returns before the body.
    if (!begin_list_menu(shell, title)) return;
    body();
    ImGui::EndMenu();
}

}  // namespace

std::string fit_visible_hint() {
    const CommandEntry* row = find_command("view.fit_visible");
    // A missing table row gives an empty hint, just like a row without a shortcut.
    return row && row->shortcut ? hint(*row->shortcut) : std::string();
}

void view_menu(Documents& documents, Workspace& workspace, const ShellContext* shell,
               Color32 caption_colour, const ViewMenuCalls& calls) {
    if (DocumentTab* tab = active_document_tab(documents)) {
        if (!tab_entries(calls, *tab, caption_colour)) return;
    }
    calls.command_rows();
    submenu(shell, "Display theme", calls.theme_items);
    submenu(shell, "Side panels", [&] { side_panels_menu(workspace); });
}

}  // namespace ts::ui
