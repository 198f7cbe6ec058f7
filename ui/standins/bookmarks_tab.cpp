/*
 * Draws the side panel's header buttons and the empty state of its Bookmarks tab. Clicks leave
 * through context.requests or change the comments panel's state directly.
 */
#include "ui/standins/bookmarks_tab.hpp"

#include <imgui.h>

#include "ui/comments/comment_filter_menu.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/empty_state.hpp"
#include "ui/theme/icons.hpp"

namespace ts::ui {

namespace {

constexpr float kButton = 26.0f;

void comments_buttons(PanelContext& context) {
    CommentsPanelState& state = context.tab.comments_panel;
    if (icon_button("search", kButton, state.search.has_value(), tr("Search comments")).clicked) {
        // An empty string means the search box is open with nothing typed, and nullopt means
        // closed. Closing therefore discards the text.
        if (state.search) {
            state.search.reset();
        } else {
            state.search = std::string();
            state.focus_search = true;
        }
    }
    ImGui::SameLine();
    const bool hidden = context.session.render_options.hide_comments;
    // Written only when the menu returns a command, so a request set earlier in the frame
    // survives.
    if (auto command = comments_panel_menu(context.tab.comment_layer.records, state, hidden))
        context.requests.command = std::move(*command);
    ImGui::SameLine();
}

}  // namespace

void show_bookmarks_tab(PanelContext& context, const BookmarkMatchSet&, std::string_view) {
    if (context.session.structure.inspected.outline.empty())
        empty_state_block(context.palette, "bookmark", "This document has no bookmarks.");
}

void show_pages_tab(PanelContext&) {}

void panel_header_buttons(PanelContext& context) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const int buttons = context.panel == SidePanel::Comments ? 4 : 1;
    // With spacing 8, four buttons take 26 * 4 + 8 * 3 = 128. The max below keeps a narrow panel
    // from moving the cursor back over what is already drawn.
    const float width = kButton * buttons + spacing * (buttons - 1);
    ImGui::SetCursorPosX(
        std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    if (context.panel == SidePanel::Comments) comments_buttons(context);
    if (icon_button("x", kButton, false, tr("Close")).clicked) context.requests.close_panel = true;
}

void bookmark_search_box(std::string&) {}

}  // namespace ts::ui
