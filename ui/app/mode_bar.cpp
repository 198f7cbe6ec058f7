/*
 * Lays the bar out from both ends. The Menu button, separator and mode buttons advance ImGui's
 * cursor from the left, while the assistant button and the document buttons are placed leftwards
 * from the right edge, each step handing its left edge to the next. The search field takes what
 * remains between, so it comes last. Mode switches, the properties dialog and the palette act at
 * once on the shared records; other commands travel back through `chosen` to the caller.
 */
#include "ui/app/mode_bar.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <string>

#include "ui/app/menu_bar.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/commands/menus.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_ai/assistant_actions.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr float kMenuButtonHeight = 30.0f;
constexpr float kQuickButtonSize = 32.0f;
constexpr FontId kSearchFont{13.0f};
constexpr FontId kShortcutFont{11.5f};

// `label` is the English text, looked up with tr() each time the button is drawn. The table's
// order is the order on the bar, and show_mode_bar takes the last entry's right edge as the limit
// for the search field.
struct ModeButton {
    WorkspaceMode mode;
    std::string_view label;
};
constexpr std::array<ModeButton, 5> kModeButtons = {{
    {WorkspaceMode::All, "All tools"},
    {WorkspaceMode::Read, "Read"},
    {WorkspaceMode::Edit, "Edit"},
    {WorkspaceMode::Convert, "Convert"},
    {WorkspaceMode::Sign, "E-Sign"},
}};

// The menus the popup holds until the menu bar takes their place.
std::optional<std::string> menu_button(const AreaScope& scope, const CombineState& combine,
                                       float top, float height) {
    // Only the vertical position changes: in a bar 48 points high the button starts (48 - 30) / 2
    // = 9 points below the top.
    ImGui::SetCursorScreenPos(
        ImVec2(ImGui::GetCursorScreenPos().x, top + (height - kMenuButtonHeight) * 0.5f));
    const Response button = icon_text_button("panel-left", tr("Menu"), kMenuButtonHeight);
    if (button.clicked) ImGui::OpenPopup("mode-bar-menu");
    // Runs on every frame, not just on the click, with the button's present rectangle. OpenPopup,
    // this call and BeginPopup must use the same name.
    place_popup_below("mode-bar-menu", button.rect);
    std::optional<std::string> chosen;
    if (ImGui::BeginPopup("mode-bar-menu")) {
        chosen = mode_bar_menu_popup(scope, combine);
        ImGui::EndPopup();
    }
    return chosen;
}

// Drawing on the draw list takes up no room in the layout, so a one-point Dummy reserves the
// column and gives the closing SameLine an item to follow. The cursor is first put back to `top`,
// because SameLine leaves it at the height of the centred Menu button.
void separator_line(ImU32 colour, float top, float height) {
    ImGui::SameLine(0.0f, 6.0f);
    const float x = ImGui::GetCursorScreenPos().x;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x + 0.5f, top + 12.0f),
                                        ImVec2(x + 0.5f, top + height - 12.0f), colour, 1.0f);
    ImGui::SetCursorScreenPos(ImVec2(x, top));
    ImGui::Dummy(ImVec2(1.0f, height));
    ImGui::SameLine(0.0f, 10.0f);
}

void mode_buttons(const AreaScope& scope, float top) {
    for (const ModeButton& button : kModeButtons) {
        ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, top));
        // The current mode isn't excluded: clicking the selected button runs the full switch
        // again, which resets things such as the open tools pane.
        if (toggle_text_button(tr(button.label), scope.workspace.mode == button.mode).clicked) {
            set_workspace_mode(scope, button.mode, true);
        }
        ImGui::SameLine();
    }
}

// The button is aligned by its right edge, so its size is worked out before it is drawn: text plus
// frame padding on both sides. A text 80 wide with padding 8 gives 96, so with `right` at 1000 it
// starts at 904, which is also returned. The measured label and the one passed on must be the same
// string, or the edge would be wrong.
float ask_ai_button(AssistantState& assistant, float right, float centre_y) {
    std::string storage;
    const std::string label(text_for_imgui(tr("Ask local AI"), storage));
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const ImVec2 text = ImGui::CalcTextSize(label.c_str());
    const ImVec2 size(text.x + padding.x * 2.0f, text.y + padding.y * 2.0f);
    ImGui::SetCursorScreenPos(ImVec2(right - size.x, centre_y - size.y * 0.5f));
    toggle_local_ai_window(assistant, label);
    return right - size.x;
}

// One interactive rectangle with everything painted over it by hand; it takes no typing, a click
// only sets palette_open. The text starts at 34: 10 to the icon, 16 for the icon and 8 of gap.
void search_field(Chrome& chrome, const ImVec2& top_left, float width) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ThemePalette palette = theme_palette(context);
    ImGui::SetCursorScreenPos(top_left);
    const Response response = interact("mode-bar-search", ImVec2(width, kModeBarSearchHeight));
    // Named by its text for assistive technology and the automation channel.
    record_widget(response, WidgetRole::Button, mode_bar_search_text());
    const ButtonAnim anim = chrome_button_anim(context, response);
    const ImRect rect = response.rect;
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The press colour is mixed over the hover result, so a fully pressed field shows active_bg
    // however far the hover has faded in.
    const Color32 fill =
        mix(mix(palette.field_bg, palette.hover_bg, anim.hover), palette.active_bg, anim.down);
    const Color32 border = mix(palette.border, palette.text_secondary, 0.35f * anim.hover);
    list->AddRectFilled(rect.Min, rect.Max, to_imgui(fill), 16.0f);
    list->AddRect(rect.Min, rect.Max, to_imgui(border), 16.0f, 0, 1.0f);
    const ImVec2 icon_min(rect.Min.x + 10.0f, rect.Min.y + 8.0f);
    icon_image(ImRect(icon_min, ImVec2(icon_min.x + 16.0f, icon_min.y + 16.0f)), "search", 15.0f,
               palette.text_secondary);

    const float centre_y = rect.GetCenter().y;
    float text_end = rect.Max.x - 12.0f;
    if (const CommandEntry* palette_command = find_command("view.palette");
        palette_command && palette_command->shortcut) {
        const std::string shortcut = shortcut_text(context, *palette_command->shortcut);
        // In a field 260 wide, a shortcut 40 wide leaves the text an end at 248 - 40 - 10 = 198,
        // past the 94 required, so it is drawn. In one 130 wide the end would be 68, so the
        // shortcut is dropped and the text may run to 118.
        const ImVec2 size = text_size(kShortcutFont, shortcut);
        // In a narrowed field only while a few words of the text fit too.
        if (text_end - size.x - 10.0f >= rect.Min.x + 34.0f + 60.0f) {
            text_end -= size.x;
            draw_text(list, kShortcutFont, ImVec2(text_end, centre_y - size.y * 0.5f),
                      to_imgui(palette.text_muted), shortcut);
            text_end -= 10.0f;
        }
    }
    const std::string_view text = mode_bar_search_text();
    // At the narrowest, 32 points, the end lies at 20, before the text's start at 34; the
    // difference is held at zero rather than passed on as a negative width.
    const float room = std::max(text_end - (rect.Min.x + 34.0f), 0.0f);
    const std::string shown = elide_to_width(text, kSearchFont, room, text.size());
    const ImVec2 size = text_size(kSearchFont, shown);
    draw_text(list, kSearchFont, ImVec2(rect.Min.x + 34.0f, centre_y - size.y * 0.5f),
              to_imgui(palette.text_muted), shown);

    if (response.hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
        // Compares with the elided text, so the tooltip appears only when part of the wording is
        // missing from the field.
        if (shown != text) hover_tooltip(text);
    }
    if (response.clicked) chrome.palette_open = true;
}

}  // namespace

std::string_view mode_bar_search_text() { return tr("Find tools and commands"); }

// The scroll area is as high as the five rows, less when the window is short, but at least 40
// points. With a 16-point line and 4 points of spacing the rows need 5 * 20 - 4 = 96.
std::optional<std::string> mode_bar_menu_popup(const AreaScope& scope,
                                               const CombineState& combine) {
    const float content_height = ImGui::GetMainViewport()->WorkSize.y;
    // Five menu rows of a line each, spaced, and nothing below the last.
    const float rows =
        5.0f * ImGui::GetTextLineHeightWithSpacing() - ImGui::GetStyle().ItemSpacing.y;
    const float height = std::max(std::min(rows, recent_files_height(content_height)), 40.0f);
    std::optional<std::string> chosen;
    if (ImGui::BeginChild("mode-bar-menus", ImVec2(kMenuBarMinWidth, height)))
        chosen = menu_bar(scope, combine, theme_palette(ImGui::GetCurrentContext()).text_muted);
    // Unlike EndPopup, EndChild must be called even when BeginChild returned false.
    ImGui::EndChild();
    return chosen;
}

// The table runs from right to left, so the printer stands outermost. The returned x already has
// the gap after the last button taken off: from 1000 with a spacing of 8 the buttons start at 968,
// 928 and 888, and 880 is returned.
float document_quick_actions(const AreaScope& scope, float right, float centre_y,
                             std::optional<std::string>& chosen) {
    struct QuickAction {
        std::string_view icon;
        std::string_view tooltip;
        std::string_view command;
    };
    static constexpr std::array<QuickAction, 3> kActions = {{
        {"printer", "Print ({key})", "print.dialog"},
        {"save", "Save ({key})", "file.save"},
        {"info", "Document properties ({key})", "file.properties"},
    }};
    ImGuiContext* context = ImGui::GetCurrentContext();
    const bool has_tab = active_document_tab(scope.documents) != nullptr;
    ImGui::BeginDisabled(!has_tab);
    float x = right;
    for (const QuickAction& action : kActions) {
        x -= kQuickButtonSize;
        ImGui::SetCursorScreenPos(ImVec2(x, centre_y - kQuickButtonSize * 0.5f));
        // A string_view need not end in a null character, so the id is pushed as a begin and end
        // pair.
        ImGui::PushID(action.command.data(), action.command.data() + action.command.size());
        const std::string tooltip =
            label_with_shortcut(context, tr(action.tooltip), action.command);
        const Response response = icon_button(action.icon, kQuickButtonSize, false, tooltip);
        ImGui::PopID();
        if (response.clicked && has_tab) {
            // Properties is requested here through the shared requests and leaves `chosen` alone;
            // Print and Save are left for the caller to run.
            if (action.command == "file.properties") {
                scope.requests.dialog = DialogKind{Dialog::Properties, 0};
            } else {
                chosen = std::string(action.command);
            }
        }
        x -= ImGui::GetStyle().ItemSpacing.x;
    }
    ImGui::EndDisabled();
    return x;
}

// The search field is narrower than its width when the window is, down to
// its icon, rather than lie over the mode buttons that end at `modes_right`.
void mode_bar_actions(const AreaScope& scope, const ModeBarRecords& records, float modes_right,
                      float right, float centre_y, std::optional<std::string>& chosen) {
    float x = ask_ai_button(records.assistant, right, centre_y) - ImGui::GetStyle().ItemSpacing.x;
    x = document_quick_actions(scope, x, centre_y, chosen) - 8.0f;
    // With x at 900 and the modes ending at 500 there is room for 392, held to 260; with x at 600
    // the field gets 92. The lower bound equals the field's height, which leaves a square for the
    // icon.
    const float width =
        std::clamp(x - modes_right - 8.0f, kModeBarSearchHeight, kModeBarSearchWidth);
    search_field(records.chrome, ImVec2(x - width, centre_y - kModeBarSearchHeight * 0.5f), width);
}

std::optional<std::string> show_mode_bar(const AreaScope& scope, const ModeBarRecords& records,
                                         ImU32 separator_colour) {
    // Position and room are read before anything is drawn, since each widget moves the cursor and
    // changes the room left.
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const ImVec2 room = ImGui::GetContentRegionAvail();
    const float height = std::max(room.y, kModeBarSearchHeight);
    std::optional<std::string> chosen = menu_button(scope, records.combine, start.y, height);
    separator_line(separator_colour, start.y, height);
    mode_buttons(scope, start.y + (height - 48.0f) * 0.5f);
    // Reads the last item submitted, the final mode button, as SameLine submits none. Anything
    // drawn in between would change the result.
    const float modes_right = ImGui::GetItemRectMax().x;
    mode_bar_actions(scope, records, modes_right, start.x + room.x, start.y + height * 0.5f,
                     chosen);
    return chosen;
}

}  // namespace ts::ui
