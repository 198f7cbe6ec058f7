/*
 * Draws the tool bar column and turns its clicks into either a direct tool change or one command
 * id for the caller. Select, Hand and Edit text set the active tool at once, while the comment
 * groups, Fill & Sign and their menus only report a command. All reported commands pass through
 * choose, so the earliest in drawing order wins. The active tool in the workspace is read afresh
 * as the column goes down, so a direct change at the top already shows in the buttons drawn below
 * it in the same frame.
 */
#include "ui/app/tool_bar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "ui/comments/comment_restyle.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/tool_choice.hpp"
#include "ui/chrome/tool_tables.hpp"
#include "ui/comments/tool_properties.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/fill_sign/fill_sign_rail.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

const ImVec2 kMenuRowSize{180.0f, 28.0f};
constexpr float kMenuIcon = 16.0f;
constexpr float kMenuLabelX = 34.0f;
constexpr float kCheckIcon = 14.0f;
constexpr FontId kMenuFont{13.0f, FontFamily::Proportional};
constexpr float kMinTextSize = 4.0f;
constexpr float kMaxTextSize = 300.0f;
constexpr ImGuiWindowFlags kMenuFlags = ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoTitleBar |
                                        ImGuiWindowFlags_NoSavedSettings;

// The first command chosen in a frame; later ones are dropped.
void choose(std::optional<std::string_view>& chosen, std::optional<std::string_view> command) {
    if (!chosen && command) chosen = command;
}

// A small filled triangle in the button's lower-right corner: it has a menu.
void menu_corner(const ImRect& r, Color32 color) {
    ImGui::GetWindowDrawList()->AddTriangleFilled(
        ImVec2(r.Max.x - 4.0f, r.Max.y - 4.0f), ImVec2(r.Max.x - 9.0f, r.Max.y - 4.0f),
        ImVec2(r.Max.x - 4.0f, r.Max.y - 9.0f), styled(color));
}

// Finds the popup's level in ImGui's stack of open popups and cuts the stack back to it. Popups
// opened on top of it close too: for a popup at level 1, only the one at level 0 stays open. A
// popup that is not open is left alone.
void close_popup(ImGuiID popup) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    for (int level = 0; level < g.OpenPopupStack.Size; ++level) {
        if (g.OpenPopupStack[level].PopupId == popup) {
            ImGui::ClosePopupToLevel(level, true);
            return;
        }
    }
}

// A menu popup beside the button. While it is open the toolkit keeps the
// button from seeing presses, and a press outside closes it. Its id does
// not follow the button's icon, which changes with the tool.
template <typename Body>
std::optional<std::string_view> button_menu(const char* key, const Response& button, bool toggle,
                                            Body body) {
    // The id is hashed with the current ID stack. The three comment groups share one key, so the
    // caller's PushID is what keeps their menus apart.
    const ImGuiID popup = ImGui::GetID(key);
    if (toggle) {
        if (ImGui::IsPopupOpen(popup, ImGuiPopupFlags_None))
            close_popup(popup);
        else
            ImGui::OpenPopupEx(popup);
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    // The position is set only when the popup appears, at the button's right edge and level with
    // its top.
    ImGui::SetNextWindowPos(ImVec2(button.rect.Max.x + style.ItemSpacing.x, button.rect.Min.y),
                            ImGuiCond_Appearing);
    // BeginPopupEx returns false while the popup is closed, and EndPopup may then not be called.
    if (!ImGui::BeginPopupEx(popup, kMenuFlags)) return std::nullopt;
    const std::optional<std::string_view> chosen = body();
    // This has to come before EndPopup, because CloseCurrentPopup acts on the popup being drawn.
    if (chosen) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return chosen;
}

// One row of a tool menu: icon, label and, on the current tool, a check.
bool menu_row(std::string_view command, std::string_view icon, std::string_view label, bool current,
              const ThemePalette& palette) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    // The command id doubles as the widget id, so a command may appear only once in a menu. The
    // copy into a string gives the C string its terminating zero.
    const Response r = interact(std::string(command).c_str(), kMenuRowSize);
    record_widget(r, WidgetRole::MenuItem, label, selected_facts(current));
    const ButtonAnim anim = chrome_button_anim(context, r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, palette, anim.hover, anim.down, r.rect, 4, current);
    const ImVec2 at = r.rect.Min;
    icon_image(ImRect(at.x + 8.0f, at.y + 6.0f, at.x + 8.0f + kMenuIcon, at.y + 6.0f + kMenuIcon),
               icon, kMenuIcon, palette.text_primary);
    // Room for the label after its left offset and a right margin, which is wider when the check
    // is shown: 180 - 34 - 8 = 138, or 180 - 34 - 28 = 118 on the current row. Longer labels are
    // cut to fit.
    const float width = r.rect.GetWidth() - kMenuLabelX - (current ? 28.0f : 8.0f);
    elide_text(list, ImVec2(at.x + kMenuLabelX, r.rect.GetCenter().y), label, kMenuFont,
               palette.text_primary, std::max(width, 0.0f));
    if (current) {
        const float right = r.rect.Max.x;
        icon_image(ImRect(right - 24.0f, at.y + 7.0f, right - 24.0f + kCheckIcon,
                          at.y + 7.0f + kCheckIcon),
                   "check", kCheckIcon, palette.accent);
    }
    if (r.hovered) set_pointer_shape(context, PointerShape::PointingHand);
    return r.clicked;
}

// Draws one group's button with the icon of the tool last kept in the group's slot. A click while
// another tool is active reports that slot's command; a click while the group is already active
// opens or closes its menu instead. A secondary click or a long touch toggles the menu in both
// cases and leaves the tool as it is.
std::optional<std::string_view> comment_group(std::uint8_t group, const Workspace& workspace,
                                              const CommentToolState& tools,
                                              const ThemePalette& palette) {
    // The slot number is limited to the last row, so a value past the table cannot index outside
    // it.
    const ToolRow& slot = comment_tools()[std::min<std::size_t>(
        comment_slot(tools.group_tools, group), kCommentToolCount - 1)];
    const bool selected = active_tool(workspace) == ActiveTool::Comment &&
                          comment_tool_group(active_tool_kind(workspace)) == group;
    ImGui::PushID(group);
    const Response button = icon_button(slot.icon, kToolButtonSize, selected, tr(slot.label));
    menu_corner(button.rect, selected ? palette.accent : palette.text_muted);
    std::optional<std::string_view> chosen;
    if (button.clicked && !selected) chosen = slot.command;
    const bool toggle =
        (button.clicked && selected) || button.secondary_clicked || button.long_touched;
    // The menu must be drawn in each frame it is open, not just on the toggling one, so
    // button_menu is called whatever the click was.
    choose(chosen, button_menu("comment-group-menu", button, toggle,
                               [&] { return comment_group_menu(group, workspace, palette); }));
    ImGui::PopID();
    return chosen;
}

void edit_text_button(const AreaScope& scope) {
    Workspace& workspace = scope.workspace;
    // The button is there in Edit mode, and also outside it while the tool is still active, so
    // that the tool can be switched off from here.
    if (workspace.mode != WorkspaceMode::Edit && active_tool(workspace) != ActiveTool::EditText)
        return;
    const bool on = active_tool(workspace) == ActiveTool::EditText;
    if (!icon_button("text-cursor-input", kToolButtonSize, on, tr("Edit text & images")).clicked)
        return;
    if (!on) {
        set_active_tool(workspace, ActiveTool::EditText);
        return;
    }
    // Switching off returns to Select and then commits the text edit that is still pending, so
    // typed text is not left behind as a draft.
    set_active_tool(workspace, ActiveTool::Select);
    commit_pending_text_edit(scope.edit_scope());
}

std::optional<std::string_view> fill_sign_button(const AreaScope& scope, FillSignState& fill_sign,
                                                 const ThemePalette& palette,
                                                 std::uint8_t current) {
    const Workspace& workspace = scope.workspace;
    const bool selected = active_tool(workspace) == ActiveTool::FillSign;
    ImGui::PushID("fill-sign");
    const Response button =
        icon_button(fill_sign_icon(active_tool(workspace), active_tool_kind(workspace)),
                    kToolButtonSize, selected, tr("Fill & Sign"));
    menu_corner(button.rect, selected ? palette.accent : palette.text_muted);
    std::optional<std::string_view> chosen;
    // With no Fill & Sign tool active, a click starts the first tool of the table. With one
    // active, say number 3, the same click toggles the menu.
    if (button.clicked && current == kNoFillSignTool) chosen = fill_sign_tools()[0].command;
    const bool toggle = (button.clicked && current != kNoFillSignTool) ||
                        button.secondary_clicked || button.long_touched;
    choose(chosen, button_menu("fill-sign-menu", button, toggle,
                               [&] { return fill_sign_menu(current, palette, scope, fill_sign); }));
    ImGui::PopID();
    return chosen;
}

void text_size_field(UserSettings& user_settings) {
    ImGui::TextUnformatted(imgui_text(tr("Font size:")).c_str());
    // The field edits a float copy, and the setting is written only in a frame where DragFloat
    // reports a change.
    float size = static_cast<float>(user_settings.fill_text_size);
    ImGui::SetNextItemWidth(2.0f * kToolButtonSize);
    // Dragging moves the size by 0.25 per pixel, so 40 pixels make 10 points. AlwaysClamp holds
    // typed values to the range of 4 to 300 as well.
    if (ImGui::DragFloat("##fill-text-size", &size, 0.25f, kMinTextSize, kMaxTextSize, "%g pt",
                         ImGuiSliderFlags_AlwaysClamp))
        user_settings.fill_text_size = std::clamp(size, kMinTextSize, kMaxTextSize);
}

void properties_separator(const ThemePalette& palette) {
    // The position is read before Dummy, which reserves the space and moves the cursor on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kToolButtonSize, 9.0f));
    // Whatever fraction the cursor has, the line ends on a half: a cursor at 100.0 gives 104.5,
    // one at 100.6 gives 105.5.
    const float y = std::floor(at.y + 4.5f) + 0.5f;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x + 6.0f, y),
                                        ImVec2(at.x + kToolButtonSize - 6.0f, y),
                                        styled(palette.separator), 1.0f);
}

}  // namespace

std::string_view fill_sign_icon(ActiveTool tool, std::uint8_t kind) {
    if (tool != ActiveTool::FillSign) return "pen-line";
    // Kinds 0 to 5 take their icon from the table. The two signature kinds, 6 and 7, share one
    // icon, and a larger number gets it too instead of reading past the table.
    if (kind <= 5) return fill_sign_tools()[kind].icon;
    return "signature";
}

std::optional<std::string_view> comment_group_menu(std::uint8_t group,
                                                   const Workspace& workspace,
                                                   const ThemePalette& palette) {
    // Kind numbers are counted separately for each tool family. Without this test, Fill & Sign
    // kind 3 would put a check on comment tool 3.
    const bool comment = active_tool(workspace) == ActiveTool::Comment;
    std::optional<std::string_view> chosen;
    for (const std::uint8_t tool : comment_group_menu_order(group)) {
        const ToolRow& row = comment_tools()[tool];
        const bool current = comment && active_tool_kind(workspace) == tool;
        if (menu_row(row.command, row.icon, tr(row.label), current, palette))
            choose(chosen, row.command);
    }
    return chosen;
}

std::optional<std::string_view> fill_sign_menu(std::uint8_t current, const ThemePalette& palette,
                                               const AreaScope& scope, FillSignState& fill_sign) {
    std::optional<std::string_view> chosen;
    // The loop goes on after a click, so the menu keeps its full height in the frame that closes
    // it.
    for (const std::uint8_t tool : kFillSignMenuOrder) {
        const ToolRow& row = fill_sign_tools()[tool];
        if (menu_row(row.command, row.icon, tr(row.label), current == tool, palette))
            choose(chosen, row.command);
    }
    ImGui::Separator();
    // The signature rail is drawn even when a row was clicked, but its command counts only if no
    // row gave one.
    choose(chosen, fill_sign_rail_ui(fill_sign, scope.user_settings.signature,
                                     scope.user_settings.initials, scope.shell.get(), palette));
    return chosen;
}

std::optional<std::string_view> tool_bar_column(const AreaScope& scope,
                                                const ToolBarRecords& records,
                                                const ThemePalette& palette) {
    Workspace& workspace = scope.workspace;
    std::optional<std::string_view> chosen;
    if (icon_button("mouse-pointer-2", kToolButtonSize,
                    active_tool(workspace) == ActiveTool::Select, tr("Select (V)"))
            .clicked)
        set_active_tool(workspace, ActiveTool::Select);
    if (icon_button("hand", kToolButtonSize, active_tool(workspace) == ActiveTool::Hand,
                    tr("Hand (H)"))
            .clicked)
        set_active_tool(workspace, ActiveTool::Hand);
    for (std::uint8_t group = 0; group < 3; ++group)
        choose(chosen, comment_group(group, workspace, records.comment_tools, palette));
    edit_text_button(scope);

    // Worked out after the buttons above have applied their clicks. Another tool's kind number
    // must not pass for a Fill & Sign one, hence the separate value for none.
    const std::uint8_t fill_sign = active_tool(workspace) == ActiveTool::FillSign
                                       ? active_tool_kind(workspace)
                                       : kNoFillSignTool;
    choose(chosen, fill_sign_button(scope, records.fill_sign, palette, fill_sign));
    // Kinds 0 and 5 are the text and date tools, the two that use the text size.
    if (fill_sign == 0 || fill_sign == 5) text_size_field(scope.user_settings);

    if (active_tool(workspace) == ActiveTool::Comment) {
        properties_separator(palette);
        const std::uint8_t tool = active_tool_kind(workspace);
        // The check comes before the cast: a tool number from kCommentKindCount up has no
        // CommentKind and shows no properties, only the separator.
        if (tool < kCommentKindCount) {
            const auto kind = static_cast<CommentKind>(tool);
            // A value comes back only when a colour was picked, and that colour is then offered to
            // the selected comment too, not just to the tool.
            if (const auto colour = comment_tool_properties(kind, records.comment_tools)) {
                CommentStyleChange change;
                change.colour = *colour;
                restyle_selected_comment(scope, kind, change);
            }
        }
    }
    return chosen;
}

}  // namespace ts::ui
