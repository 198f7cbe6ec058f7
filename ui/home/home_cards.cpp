/*
 * Draws the Home page's cards with ImGui: the edition summary with its help links, a wrapping row
 * of tool group tiles ending in an "Open file" tile, and the header of the recent files with its
 * Clear button. Everything is laid out again on each call, and clicks are reported through the
 * caller's request variables instead of being acted on here. Tiles share one frame function, which
 * handles input and paints the background before the tile's content goes on top. The row's
 * position is carried from tile to tile, so the order of the calls sets the layout.
 */
#include "ui/home/home_cards.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>

#include "engine/tool_catalog.hpp"
#include "ui/home/home_text.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/help_links.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/rtl_label.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

// The order here is the order of the tiles on the page.
constexpr std::array<std::string_view, 5> kRecommendedGroups = {"organize", "comment", "form",
                                                                "edit", "protect"};
const ImVec2 kGroupTile{190.0f, 104.0f};
const ImVec2 kOpenTile{170.0f, 104.0f};
constexpr float kTileGap = 14.0f;
const FontId kTileTitle = semibold_font(13.5f);
constexpr FontId kTileSubtitle{11.5f, FontFamily::Proportional};
constexpr FontId kUseNow{12.0f, FontFamily::Medium};

// (1 − t)·a + t·b + 0.5 per channel, clamped and truncated.
Color32 blend_fill(Color32 a, Color32 b, float t) {
    const auto channel = [t](std::uint8_t x, std::uint8_t y) {
        // Adding 0.5 makes the truncation round to nearest: halfway from 0 to 255 is 127.5, plus
        // 0.5 gives 128. The clamp keeps the cast in range if t strays outside 0 to 1, since
        // converting an out-of-range float is undefined.
        const float v = (1.0f - t) * static_cast<float>(x) + t * static_cast<float>(y) + 0.5f;
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// A tile's control, named `label` for assistive technology, its shadow,
// animated fill and outline; `resting` is the fill before hover and press.
Response tile_frame(const char* id, std::string_view label, ImVec2 size,
                    const ThemePalette& palette, Color32 resting) {
    // The control comes first because its response supplies both the rectangle to paint and the
    // hover and press state that drives the animation.
    const Response r = interact(id, size);
    record_widget(r, WidgetRole::Button, label);
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), r);
    paint_card_shadow(palette, r.rect, anim.hover, anim.down);
    // Press is blended over hover, so a fully pressed tile shows the active colour whatever its
    // hover state; with both at 0 the resting colour remains.
    const Color32 fill =
        blend_fill(blend_fill(resting, palette.hover_bg, anim.hover), palette.active_bg, anim.down);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Draw order is stacking order: the fill covers the shadow, the outline covers the fill's
    // edge, and callers add icon and text after this returns.
    list->AddRectFilled(r.rect.Min, r.rect.Max, styled(fill), 10.0f);
    list->AddRect(r.rect.Min, r.rect.Max, styled(palette.separator), 10.0f, 0, 1.0f);
    if (r.hovered) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
    return r;
}

// Keeps tiles in one row that wraps when the next would not fit.
void next_tile_place(ImVec2 size, float& row_left, bool first) {
    // The first tile stays where the cursor is and records the left edge that later rows return
    // to. The caller must keep row_left between calls.
    if (first) {
        row_left = ImGui::GetCursorScreenPos().x;
        return;
    }
    // row_left cancels out, leaving the cursor's x plus the remaining width: the right edge of the
    // content area.
    const float right =
        row_left + ImGui::GetContentRegionAvail().x + (ImGui::GetCursorScreenPos().x - row_left);
    ImGui::SameLine(0.0f, kTileGap);
    // In an area 600 wide, tiles of 190 with gaps of 14 start at 0, 204 and 408; the third ends at
    // 598 and fits, while a fourth would end at 802 and wraps.
    if (ImGui::GetCursorScreenPos().x + size.x > right) {
        ImGui::NewLine();
        ImGui::Dummy(ImVec2(0.0f, kTileGap - ImGui::GetStyle().ItemSpacing.y));
        // A new line starts at the window's own indent, which need not be where the first tile
        // began, so x is set back explicitly.
        ImGui::SetCursorScreenPos(ImVec2(row_left, ImGui::GetCursorScreenPos().y));
    }
}

bool group_tile(const ToolTile& tile, const ThemePalette& palette) {
    const Response r =
        tile_frame(tile.id.data(), tile.title, kGroupTile, palette, palette.window_bg);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 at = r.rect.Min;
    icon_image(ImRect(ImVec2(at.x + 14, at.y + 14), ImVec2(at.x + 36, at.y + 36)), tile.icon, 21.0f,
               rgb_color(tile.accent));
    // 58 is the 44 to the left of the title plus a margin of 14 on the right, leaving 132 for the
    // text.
    const float title_width = kGroupTile.x - 58.0f;
    const std::string title = elide_to_width(tile.title, kTileTitle, title_width);
    const ImVec2 title_size = text_size(kTileTitle, title);
    // Half the text height is taken off so that the title centres on y 25, the middle of the icon,
    // which spans 14 to 36.
    draw_text(list, kTileTitle, ImVec2(at.x + 44, at.y + 25 - title_size.y * 0.5f),
              styled(palette.text_primary), title);
    const auto lines =
        wrap_rtl_lines(tile.subtitle, kGroupTile.x - 28.0f, false,
                       [](std::string_view t) { return text_width(t, kTileSubtitle); });
    // Eliding returns a different string only when it shortened the title; this records that for
    // the tooltip.
    bool cut = title != tile.title;
    float y = at.y + 46;
    // At most two lines fit above "Use now". When there are more, the third is joined to the
    // second before eliding, so the shortened line shows that text is missing.
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
        std::string line = lines[i].text;
        if (i == 1 && lines.size() > 2) {
            line = elide_to_width(line + " " + lines[2].text, kTileSubtitle, kGroupTile.x - 28.0f);
            cut = true;
        }
        draw_text(list, kTileSubtitle, ImVec2(at.x + 14, y), styled(palette.text_secondary), line);
        y += text_size(kTileSubtitle, line).y;
    }
    const std::string_view use_now = tr("Use now");
    draw_text(list, kUseNow,
              ImVec2(at.x + 14, r.rect.Max.y - 14 - text_size(kUseNow, use_now).y * 0.5f),
              styled(palette.accent_text), use_now);
    // The full title and subtitle appear on hover only if something was shortened; otherwise the
    // tooltip would repeat the tile.
    if (cut && r.hovered) hover_tooltip(tile.title + "\n" + tile.subtitle);
    ImGui::LogText("%s\n", tile.title.c_str());
    return r.clicked;
}

bool open_file_tile(const ThemePalette& palette) {
    const std::string_view label = tr("Open file");
    const Response r = tile_frame("open-file", label, kOpenTile, palette, palette.subtle_bg);
    const ImVec2 centre = r.rect.GetCenter();
    // In a tile 104 high the centre is at 52, so the icon spans 22 to 50 and the label is centred
    // on 74.
    icon_image(ImRect(ImVec2(centre.x - 14, centre.y - 30), ImVec2(centre.x + 14, centre.y - 2)),
               "folder-open", 26.0f, palette.icon);
    const FontId font = semibold_font(13.0f);
    const ImVec2 size = text_size(font, label);
    draw_text(ImGui::GetWindowDrawList(), font,
              ImVec2(centre.x - size.x * 0.5f, centre.y + 22 - size.y * 0.5f),
              styled(palette.text_primary), label);
    // A string_view need not end in a NUL, so its length is passed along with the pointer.
    ImGui::LogText("%.*s\n", static_cast<int>(label.size()), label.data());
    return r.clicked;
}

}  // namespace

// Builds the tiles afresh from the tool catalogue on each call. The subtitle joins up to three
// translated tool labels from the group's first section and stays empty when the group has no
// sections.
std::vector<ToolTile> recommended_tool_tiles() {
    std::vector<ToolTile> tiles;
    for (std::string_view id : kRecommendedGroups) {
        const engine::ToolGroup* group = engine::tool_group(id);
        // An id the catalogue does not know is left out, so the row may be shorter than the list
        // of ids.
        if (!group) continue;
        std::string subtitle;
        if (!group->sections.empty()) {
            const auto& tools = group->sections.front().tools;
            for (std::size_t i = 0; i < tools.size() && i < 3; ++i) {
                if (i > 0) subtitle += " \u00B7 ";
                subtitle += tr(tools[i].label);
            }
        }
        tiles.push_back({group->id, std::string(tr(group->title)), group->icon, std::move(subtitle),
                         group->accent});
    }
    return tiles;
}

void edition_summary(Color32 secondary_text) {
    file_type_badge(28.0f);
    ImGui::SameLine();
    // The group keeps both texts stacked to the right of the badge; without it the second would
    // start back at the left edge below it.
    ImGui::BeginGroup();
    // The edition's name and its sentence stay in English in every language.
    home_label("Tessolan Local", semibold_font(15.0f),
               theme_palette(ImGui::GetCurrentContext()).text_primary);
    logged_card_text(
        "Work locally. PDF scripts, external links, updates and automation listeners are "
        "disabled.",
        FontId{}, secondary_text);
    ImGui::EndGroup();
}

void start_card(Color32 secondary_text, std::optional<std::string_view>& command_request) {
    // A tiny negative width makes items reach to the right edge; the matching pop below keeps this
    // from leaking into later items.
    ImGui::PushItemWidth(-FLT_MIN);
    edition_summary(secondary_text);
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    // Written only on a click, so a request already made elsewhere in the frame is kept.
    if (const auto command = help_link_row()) command_request = command;
    ImGui::PopItemWidth();
}

void recommended_tools_card(const ThemePalette& palette,
                            std::optional<std::string_view>& tool_group_request,
                            bool& open_file_request) {
    home_label(tr("Recommended tools"), semibold_font(15.0f), palette.text_primary);
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    tool_group_tiles(palette, tool_group_request, open_file_request);
}

void tool_group_tiles(const ThemePalette& palette,
                      std::optional<std::string_view>& tool_group_request,
                      bool& open_file_request) {
    float row_left = 0.0f;
    bool first = true;
    // Held locally until all tiles are drawn, so the caller's request changes only after the whole
    // row is laid out.
    std::optional<std::string_view> clicked;
    for (const ToolTile& tile : recommended_tool_tiles()) {
        next_tile_place(kGroupTile, row_left, first);
        first = false;
        if (group_tile(tile, palette)) clicked = tile.id;
    }
    // The open tile continues the same row, using its own narrower width for the wrap test. If no
    // group tile was drawn, first is still true and it starts the row itself.
    next_tile_place(kOpenTile, row_left, first);
    const bool open_clicked = open_file_tile(palette);
    if (clicked) tool_group_request = clicked;
    if (open_clicked) open_file_request = true;
}

void clear_recent_button(bool& clear_requested) {
    const std::string_view label = tr("Clear");
    const float width = text_size(FontId{13.0f, FontFamily::Medium}, label).x + 38.0f;
    // In screen space: a group's own offset would shift SameLine's position.
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // Right-aligned, but never left of the cursor, so in a narrow window the button does not cover
    // the heading. With the right edge at 600 and a width of 73 it starts at 527, or at 540 if the
    // heading reaches that far.
    ImGui::SetCursorScreenPos(ImVec2(std::max(right - width, at.x), at.y));
    const Response r = icon_text_button("trash-2", label, 30.0f);
    // "Clear" alone says too little without the heading beside it.
    record_widget(r, WidgetRole::Button, tr("Clear Recent Files"));
    if (r.hovered) hover_tooltip(tr("Clear Recent Files"));
    // Unlike the tile requests, this is assigned on every call, so a frame without a click sets it
    // to false.
    clear_requested = r.clicked;
}

void recent_header(const std::vector<RecentFile>& recent, bool& clear_requested) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    ImGui::BeginGroup();
    home_label(tr("Recent"), semibold_font(17.0f), palette.text_primary);
    // With no recent files the button is not drawn and clear_requested keeps the caller's value,
    // so the caller has to initialise it.
    if (!recent.empty()) clear_recent_button(clear_requested);
    ImGui::EndGroup();
}

}  // namespace ts::ui
