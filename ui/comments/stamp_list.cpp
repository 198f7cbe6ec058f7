/*
 * Draws the list of built-in stamps and turns a click on a row into the choice of the stamp tool.
 * One constant table holds the name, group and colour of each stamp, and the index into it is the
 * kind shared by rows, widget ids and the active tool. standard_stamp_list walks the headings and
 * calls stamp_row for the kinds of each group; stamp_row lays out the row, paints its background
 * and preview, and stores a clicked kind in the workspace. The list keeps no selection of its own
 * but reads it back from the workspace in each frame.
 */
#include "ui/comments/stamp_list.hpp"

#include <algorithm>
#include <array>

#include "ui/canvas/workspace.hpp"
#include "ui/chrome/tool_choice.hpp"
#include "ui/comments/custom_stamps.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kGreen{33, 140, 33, 255};
constexpr Color32 kRed{204, 25, 25, 255};
constexpr Color32 kBlue{25, 76, 178, 255};
constexpr Color32 kOrange{216, 89, 12, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

using enum StampGroup;

// The position in the table is the stamp kind, so inserting or reordering entries changes what a
// chosen kind means. APPROVED (0 and 17) and CONFIDENTIAL (2 and 18) occur twice, so a name alone
// does not identify a stamp.
constexpr std::array<StandardStamp, 22> kStamps{{
    {"APPROVED", StandardBusiness, kGreen},
    {"COMPLETED", StandardBusiness, kGreen},
    {"CONFIDENTIAL", StandardBusiness, kRed},
    {"DRAFT", StandardBusiness, kBlue},
    {"FINAL", StandardBusiness, kGreen},
    {"FOR COMMENT", StandardBusiness, kBlue},
    {"FOR PUBLIC RELEASE", StandardBusiness, kBlue},
    {"INFORMATION ONLY", StandardBusiness, kBlue},
    {"NOT APPROVED", StandardBusiness, kRed},
    {"NOT FOR PUBLIC RELEASE", StandardBusiness, kRed},
    {"PRELIMINARY RESULTS", StandardBusiness, kBlue},
    {"VOID", StandardBusiness, kRed},
    {"ACCEPTED", SignHere, kGreen},
    {"INITIAL HERE", SignHere, kOrange},
    {"REJECTED", SignHere, kRed},
    {"SIGN HERE", SignHere, kOrange},
    {"WITNESS", SignHere, kOrange},
    {"APPROVED", Dynamic, kGreen},
    {"CONFIDENTIAL", Dynamic, kRed},
    {"RECEIVED", Dynamic, kGreen},
    {"REVIEWED", Dynamic, kGreen},
    {"REVISED", Dynamic, kBlue},
}};

struct GroupHeading {
    StampGroup group;
    std::string_view heading;
};
// The order on screen, which differs from the table's: kinds 17 to 21 come first, then 12 to 16,
// then 0 to 11.
constexpr std::array<GroupHeading, 3> kGroupOrder{{
    {Dynamic, "Dynamic"},
    {SignHere, "Sign Here"},
    {StandardBusiness, "Standard Business"},
}};

constexpr float kBoxMaxWidth = 200.0f;
constexpr float kBoxHeight = 28.0f;
// How far the slanted edges of the sign-here tag reach in from its left tip: 0.45 * 28 = 12.6.
constexpr float kTagPoint = 0.45f * kBoxHeight;
constexpr FontId kNameFont{11.0f, FontFamily::SemiBold};
constexpr FontId kByLineFont{7.5f, FontFamily::Proportional};
constexpr std::string_view kByLine = "By name at time, date";

ImRect shrunk(ImRect r, float by) {
    r.Expand(-by);
    return r;
}

// The text centred at `centre`, clipped to `clip`.
void centred_text(ImDrawList* list, std::string_view text, FontId font, Color32 color,
                  ImVec2 centre, const ImRect& clip) {
    // An empty name is normal here: stamp_name_text gives one when the box is too narrow.
    if (text.empty()) return;
    const ImVec2 size = text_size(font, text);
    list->PushClipRect(clip.Min, clip.Max, true);
    draw_text(list, font, ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f),
              to_imgui(color), text);
    list->PopClipRect();
}

void paint_preview(ImDrawList* list, const StandardStamp& stamp, std::uint8_t kind,
                   const ImRect& box) {
    const Color32 c = stamp.color;
    const ImVec2 centre = box.GetCenter();
    const std::string name = stamp_name_text(kind, box.GetWidth());
    if (stamp.group == SignHere) {
        // The points run clockwise on screen from the tip at the middle of the left side, the
        // winding ImGui's anti-aliased convex fill expects.
        const ImVec2 tag[] = {{box.Min.x, centre.y},
                              {box.Min.x + kTagPoint, box.Min.y},
                              {box.Max.x, box.Min.y},
                              {box.Max.x, box.Max.y},
                              {box.Min.x + kTagPoint, box.Max.y}};
        list->AddConvexPolyFilled(tag, 5, to_imgui(c));
        // Moving the centre right by half the point's depth, 6.3, centres the name on the
        // rectangular part of the tag instead of on the whole box.
        centred_text(list, name, kNameFont, kWhite, ImVec2(centre.x + 0.5f * kTagPoint, centre.y),
                     shrunk(box, 3.0f));
        return;
    }
    // A tenth of each channel, with 0.5 added so that the cast rounds: kGreen 33, 140, 33 becomes
    // 3, 14, 3. The alpha 26 is about a tenth of 255.
    const Color32 tint{static_cast<std::uint8_t>(c.r * 0.1f + 0.5f),
                       static_cast<std::uint8_t>(c.g * 0.1f + 0.5f),
                       static_cast<std::uint8_t>(c.b * 0.1f + 0.5f), 26};
    list->AddRectFilled(box.Min, box.Max, to_imgui(tint), 5.0f);
    list->AddRect(box.Min, box.Max, to_imgui(c), 5.0f, 0, 1.5f);
    const float name_y = stamp.group == Dynamic ? centre.y - 4.0f : centre.y;
    centred_text(list, name, kNameFont, c, ImVec2(centre.x, name_y), shrunk(box, 3.0f));
    if (stamp.group != Dynamic) return;
    const std::string by_line = elide_to_width(kByLine, kByLineFont, box.GetWidth() - 8.0f);
    centred_text(list, by_line, kByLineFont, c, ImVec2(centre.x, box.Max.y - 6.0f),
                 shrunk(box, 2.0f));
}

}  // namespace

std::span<const StandardStamp> standard_stamps() { return kStamps; }

ImRect stamp_preview_box(const ImRect& row) {
    // A row 150 wide gives 134, one 400 wide is capped at 200. With 5 above the box and 28 for the
    // box itself, a 38 high row keeps 5 below it.
    const float width = std::min(row.GetWidth() - 16.0f, kBoxMaxWidth);
    const ImVec2 min(row.Min.x + 8.0f, row.Min.y + 5.0f);
    return ImRect(min, ImVec2(min.x + width, min.y + kBoxHeight));
}

std::string stamp_name_text(std::uint8_t kind, float box_width) {
    if (kind >= kStamps.size()) return {};
    // Leaves 5 free on each side of the name.
    return elide_to_width(kStamps[kind].name, kNameFont, box_width - 10.0f);
}

Response stamp_row(Workspace& workspace, std::uint8_t kind) {
    if (kind >= kStamps.size()) return {};
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ThemePalette palette = theme_palette(context);
    // Built from the kind and not the name, because two names are repeated and equal ids would
    // clash.
    const std::string id = "stamp-" + std::to_string(kind);
    const Response r =
        interact(id.c_str(), ImVec2(ImGui::GetContentRegionAvail().x, kStampRowHeight));
    // Read before the click below is handled, so a clicked row gets its selected look from the
    // next frame on.
    const bool selected =
        active_tool(workspace) == ActiveTool::Stamp && active_tool_kind(workspace) == kind;
    record_widget(r, WidgetRole::Button, kStamps[kind].name, selected_facts(selected));
    const ButtonAnim anim = chrome_button_anim(context, r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The draw list paints in call order, so the row's background has to come before the preview.
    blend_theme_colors(list, palette, anim.hover, anim.down, r.rect, 6, selected);
    paint_preview(list, kStamps[kind], kind, stamp_preview_box(r.rect));
    if (r.hovered) set_pointer_shape(context, PointerShape::PointingHand);
    if (r.clicked) set_active_tool(workspace, ActiveTool::Stamp, kind);
    return r;
}

void standard_stamp_list(const StampPaletteScope& scope) {
    for (const GroupHeading& group : kGroupOrder) {
        section_heading(group.heading);
        // Scans the whole table for each heading, which keeps the table's order within a group and
        // lets groups lie anywhere in it.
        for (std::uint8_t kind = 0; kind < kStamps.size(); ++kind)
            if (kStamps[kind].group == group.group) stamp_row(scope.workspace, kind);
    }
    stamps_palette(scope, theme_palette(ImGui::GetCurrentContext()));
}

}  // namespace ts::ui
