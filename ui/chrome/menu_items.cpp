#include "ui/chrome/menu_items.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

Response shortcut_menu_item(std::string_view label, std::string_view hint, bool enabled) {
    std::string label_storage;
    std::string hint_storage;
    const std::string shown_label(text_for_imgui(label, label_storage));
    const std::string shown_hint(text_for_imgui(hint, hint_storage));
    // A row never makes its menu wider than half the window: a longer label
    // (another language's) is cut with "…", whole in the tooltip, and keeps
    // the whole label's id. Beside the label, a menu lays out the hint and a
    // check mark's column, with spacing between them.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float beside = (shown_hint.empty() ? 0.0f : label_width(shown_hint)) +
                         ImGui::GetFontSize() * 1.2f + 4.0f * style.ItemSpacing.x +
                         2.0f * style.WindowPadding.x;
    const FittedLabel fitted =
        elide_label(shown_label, ImGui::GetMainViewport()->WorkSize.x * 0.5f - beside);
    const std::string item = fitted_imgui_label(fitted, shown_label);
    ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true);
    Response r;
    r.clicked = ImGui::MenuItem(item.c_str(), shown_hint.empty() ? nullptr : shown_hint.c_str(),
                                false, enabled);
    ImGui::PopItemFlag();
    r.id = ImGui::GetItemID();
    r.rect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    r.hovered = ImGui::IsItemHovered();
    if (fitted.cut && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        hover_tooltip(label);
    return r;
}

void font_label(FontId font, Color32 colour, std::string_view text) {
    const ImVec2 size = text_size(font, text);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(size);
    draw_text(ImGui::GetWindowDrawList(), font, at, ImGui::GetColorU32(to_imgui(colour)), text);
    // In the window's log as the toolkit's own text is (tests read panels
    // this way): on the line of the text beside it.
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

void reserve_content_width(float width) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CursorMaxPos.x =
        std::max(window->DC.CursorMaxPos.x, window->DC.CursorStartPos.x + width);
}

float recent_files_height(float content_height) { return std::max(content_height - 24.0f, 40.0f); }

float menu_list_max_height(const ShellContext* context) {
    const bool known = context && context->viewport().inner_rect;
    const float content =
        known ? context->viewport().inner_rect->height() : ImGui::GetIO().DisplaySize.y;
    return recent_files_height(content);
}

bool begin_list_menu(const ShellContext* context, std::string_view title) {
    // The popup's padding lies outside the scrolled list.
    const float padding = 2.0f * ImGui::GetStyle().WindowPadding.y;
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                        ImVec2(FLT_MAX, menu_list_max_height(context) + padding));
    std::string storage;
    const std::string shown(text_for_imgui(tr(title), storage));
    return ImGui::BeginMenu(shown.c_str());
}

}  // namespace ts::ui
