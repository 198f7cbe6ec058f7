/*
 * Lists the tools of one group under their section headings, each as a row with an icon, a label
 * and a status badge. A click on a simple tool writes its command to `chosen`; a tool with related
 * commands opens a popup first, and the choice made there is written instead. `chosen` is left
 * alone when nothing is picked, so the caller has to start each frame with the value it wants for
 * "no choice". The switch between editing and previewing a form is also drawn here.
 */
#include "ui/panels/tool_group_list.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "engine/tool_catalog.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/tool_catalog_list.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

using Kind = engine::ToolStatus::Kind;

constexpr float kRowHeight = 34.0f;
const FontId kBadgeFont = semibold_font(9.5f);
constexpr FontId kLabelFont{13.0f, FontFamily::Proportional};

void tool_row(const engine::Tool& tool, const engine::ToolGroup& group, const ThemePalette& palette,
              std::optional<std::string_view>& chosen, const Documents& documents,
              const CombineState& combine) {
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    const Response r = interact("tool-row", ImVec2(width, kRowHeight));
    const std::string label(tr(tool.label));
    record_widget(r, WidgetRole::Button, label);
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, palette, anim.hover, anim.down, r.rect, 6, false);

    const float x0 = r.rect.Min.x;
    const float x1 = r.rect.Max.x;
    // Icon, badge and label are all placed from this shifted top, so they move together while the
    // row is pressed. `cy` is the middle of the 34-point row.
    const float y0 = r.rect.Min.y + anim.down;
    const float cy = y0 + 17.0f;
    // Affects colours only: a planned or optional tool is drawn muted but still reacts to a click.
    const bool available = tool.status.kind == Kind::Ready;
    const Color32 label_colour = available ? palette.text_primary : palette.text_secondary;
    icon_image(ImRect(ImVec2(x0 + 6.0f, y0 + 8.0f), ImVec2(x0 + 24.0f, y0 + 26.0f)), tool.icon,
               17.0f, available ? rgb_color(group.accent) : palette.text_muted);

    const ToolBadge badge = tool_badge(tool, palette);
    const ImVec2 badge_size = text_size(kBadgeFont, badge.text);
    // The badge's box leaves 5 points on either side of its text: a text 30 wide gives a box from
    // 45 to 5 points before the row's end.
    const ImRect box(ImVec2(x1 - 15.0f - badge_size.x, cy - 8.0f), ImVec2(x1 - 5.0f, cy + 8.0f));
    list->AddRectFilled(box.Min, box.Max, styled(badge.fill), 4.0f);
    draw_text(list, kBadgeFont,
              ImVec2(box.GetCenter().x - badge_size.x * 0.5f, cy - badge_size.y * 0.5f),
              styled(badge.text_colour), badge.text);

    // The label starts 34 points in and ends 8 before the badge. With `x0` at 0 and the badge at
    // 255, it gets 213 points, from 34 to 247.
    paint_text_line(list, label, kLabelFont, label_colour, x0 + 34.0f, cy, box.Min.x - x0 - 42.0f);
    ImGui::LogText("%s\n", label.c_str());
    if (r.hovered) {
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
        hover_tooltip(tool_row_tooltip(tool));
    }

    // Without related commands there is nothing to choose from, so the click picks the command
    // directly and neither arrow nor popup is made.
    if (tool.related_commands.empty()) {
        if (r.clicked) chosen = tool.command;
        return;
    }
    const ImVec2 tip(box.Min.x - 10.0f, cy);
    list->AddTriangleFilled(ImVec2(tip.x - 3.5f, tip.y - 2.0f), ImVec2(tip.x + 3.5f, tip.y - 2.0f),
                            ImVec2(tip.x, tip.y + 2.5f), styled(label_colour));
    // Opened once on the click, while BeginPopup runs in every frame to keep it shown. Both must
    // run under the same pushed ID, or the name would stand for two different popups.
    if (r.clicked) ImGui::OpenPopup("variants");
    // Uses the row's unshifted top, so the popup does not move with the press animation.
    place_popup_below("variants", ImRect(ImVec2(x0, r.rect.Min.y), r.rect.Max));
    if (ImGui::BeginPopup("variants")) {
        // The tool's own command must come first: variant_entries enables the first id even
        // without an active tab.
        std::vector<std::string_view> ids{tool.command};
        ids.insert(ids.end(), tool.related_commands.begin(), tool.related_commands.end());
        command_variant_menu(ids, documents, combine, chosen);
        ImGui::EndPopup();
    }
}

}  // namespace

// Matches by prefix, so commands that continue after these names are covered too. In another group
// the same commands are listed as usual.
bool rail_only_tool(std::string_view group_id, const engine::Tool& tool) {
    return group_id == "fill_sign" && (tool.command.starts_with("sign.fill.signature") ||
                                       tool.command.starts_with("sign.fill.initials"));
}

std::string tool_row_tooltip(const engine::Tool& tool) {
    return std::string(tr(tool.label)) + " - " + std::string(tool.command);
}

ToolBadge tool_badge(const engine::Tool& tool, const ThemePalette& palette) {
    // A planned tool shows its milestone as it stands, untranslated. Optional leaves the switch
    // and gets the "AI" badge in the same muted colours.
    switch (tool.status.kind) {
        case Kind::Ready:
            return {std::string(tr("Ready")), Color32{30, 123, 67, 255},
                    Color32{221, 243, 228, 255}};
        case Kind::Planned:
            return {std::string(tool.status.milestone), palette.text_secondary, palette.active_bg};
        case Kind::Optional:
            break;
    }
    return {std::string(tr("AI")), palette.text_secondary, palette.active_bg};
}

void show_tool_group_list(const engine::ToolGroup& group, const ThemePalette& palette,
                          std::optional<std::string_view>& chosen, const Documents& documents,
                          const CombineState& combine) {
    // The counter is not reset between sections, because the rows share their widget and popup
    // names and differ only by this ID. Sections of 3 and 2 tools get 0 to 4; a skipped tool uses
    // up no number.
    int row = 0;
    for (const engine::ToolSection& section : group.sections) {
        section_heading(section.title);
        for (const engine::Tool& tool : section.tools) {
            if (rail_only_tool(group.id, tool)) continue;
            ImGui::PushID(row++);
            tool_row(tool, group, palette, chosen, documents, combine);
            ImGui::PopID();
        }
    }
    // Drawn after all the sections, and this function adds no rows beneath it.
    if (group.id == "fill_sign") section_heading("Sign yourself");
}

void form_preview_toggle(PageTool& page_tool, bool& form_preview) {
    // The caption names what a click leads to, not the present state: "Edit fields" appears during
    // the preview. It is chosen before the flip and so changes in the next frame.
    const Response r = dialog_button(tr(form_preview ? "Edit fields" : "Preview"), form_preview);
    if (r.hovered) hover_tooltip(tr("Try the form as people filling it in will see it"));
    if (!r.clicked) return;
    form_preview = !form_preview;
    // Entering the preview puts the page tool back to Select; leaving it keeps whatever tool is
    // set.
    if (form_preview) page_tool = PageTool::Select;
}

}  // namespace ts::ui
