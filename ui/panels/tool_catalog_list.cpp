/*
 * Paints the list of tool groups, the notice for a planned milestone and the menu of a tool's
 * commands. Rows and the link are built by hand: `interact` supplies the hit area and the
 * response, and the draw list supplies the looks. Nothing is opened or run here; a click comes
 * back as an id, either returned or written to `chosen`. What the menu offers is worked out by
 * variant_entries, separately from the drawing in command_variant_menu.
 */
#include "ui/panels/tool_catalog_list.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/tool_catalog.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/text_fit.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

using Kind = engine::ToolStatus::Kind;

constexpr float kRowHeight = 34.0f;
constexpr FontId kTitleFont{13.5f, FontFamily::Proportional};
const FontId kBadgeFont = semibold_font(9.5f);
constexpr FontId kPillFont{10.5f, FontFamily::Medium};
constexpr FontId kMoreFont{13.0f, FontFamily::Medium};
constexpr FontId kNoticeFont{12.0f, FontFamily::Proportional};
constexpr float kTitleLeft = 36.0f;

// Passes the length along because a string view need not end in a null character. The rows paint
// their text through a draw list, so it is handed to ImGui's log separately.
void log_text(std::string_view text) {
    ImGui::LogText("%.*s\n", static_cast<int>(text.size()), text.data());
}

// The pill at the row's right end; the room it keeps free.
float draw_pill(ImDrawList* list, const ImRect& row, const engine::ToolGroup& group, bool hovered,
                const ThemePalette& palette) {
    // The result is measured from the row's right end and includes the gap to the title. A badge
    // text 30 wide gives a pill from 45 to 5 points before the end and a result of 56, which
    // leaves 11 points between title and pill.
    const float cy = row.GetCenter().y;
    if (group.badge) {
        const std::string_view text = tr(*group.badge);
        const ImVec2 size = text_size(kBadgeFont, text);
        const ImRect pill(ImVec2(row.Max.x - 5.0f - size.x - 10.0f, cy - 8.0f),
                          ImVec2(row.Max.x - 5.0f, cy + 8.0f));
        list->AddRectFilled(pill.Min, pill.Max, styled(palette.accent), 4.0f);
        draw_text(list, kBadgeFont, ImVec2(pill.Min.x + 5.0f, cy - size.y * 0.5f),
                  styled(Color32{255, 255, 255, 255}), text);
        log_text(text);
        return size.x + 26.0f;
    }
    // Reached only without a badge, so a group with one never shows its milestone here. As the
    // text needs the pointer on the row, the title has less room while hovered and may be
    // shortened just then.
    if (group.status.kind == Kind::Planned && hovered) {
        const std::string text = planned_pill_text(group.status.milestone);
        const ImVec2 size = text_size(kPillFont, text);
        draw_text(list, kPillFont, ImVec2(row.Max.x - 10.0f - size.x, cy - size.y * 0.5f),
                  styled(palette.text_muted), text);
        log_text(text);
        return size.x + 18.0f;
    }
    // With nothing drawn, this is the plain right margin.
    return 8.0f;
}

bool catalog_row(const engine::ToolGroup& group, const ThemePalette& palette) {
    // Keeps the hit area at a positive width when the panel leaves no room.
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    // The id is passed as a bare pointer without its length, so `group.id` must view text that
    // ends in a null character.
    const Response r = interact(group.id.data(), ImVec2(width, kRowHeight));
    const std::string_view title = tr(group.title);
    record_widget(r, WidgetRole::Button, title);
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), r);
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, palette, anim.hover, anim.down, r.rect, 6, false);
    const ImVec2 at = r.rect.Min;
    // The icon's box is 20 points square and starts 7 down, which centres it in the 34-point row.
    icon_image(ImRect(ImVec2(at.x + 6.0f, at.y + 7.0f), ImVec2(at.x + 26.0f, at.y + 27.0f)),
               group.icon, 19.0f, rgb_color(group.accent));
    log_text(title);
    // Comes before the title because the pill decides how much room the title has: a row 300 wide
    // with 56 taken leaves 300 - 36 - 56 = 208.
    const float room = draw_pill(list, r.rect, group, r.hovered, palette);
    const float title_width = std::max(1.0f, width - kTitleLeft - room);
    const std::string shown = elide_to_width(title, kTitleFont, title_width);
    const ImVec2 size = text_size(kTitleFont, shown);
    draw_text(list, kTitleFont, ImVec2(at.x + kTitleLeft, r.rect.GetCenter().y - size.y * 0.5f),
              styled(palette.text_primary), shown);
    if (r.hovered) {
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
        // A shortened title differs from the full one, which makes the hover text begin with the
        // full title.
        hover_tooltip(catalog_hover_text(group, shown != title));
    }
    return r.clicked;
}

bool view_more_link(bool expanded, const ThemePalette& palette) {
    const std::string_view text = tr(expanded ? "View less" : "View more");
    // The ID stays the same while the caption changes, so the link remains one widget when the
    // list is expanded or collapsed. Its hit area is exactly the size of the text.
    const Response r = interact("view-more", text_size(kMoreFont, text));
    record_widget(r, WidgetRole::Link, text);
    draw_text(ImGui::GetWindowDrawList(), kMoreFont, r.rect.Min, styled(palette.accent_strong),
              text);
    log_text(text);
    if (r.hovered) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
    return r.clicked;
}

}  // namespace

std::string planned_pill_text(std::string_view milestone) {
    return std::string(tr("Planned")) + " \u00B7 " + std::string(milestone);
}

std::string catalog_hover_text(const engine::ToolGroup& group, bool title_cut) {
    std::string text;
    // A milestone of "M7" gives "Planned for milestone M7 - open to see what it will include"; the
    // other two kinds have fixed texts.
    switch (group.status.kind) {
        case Kind::Planned:
            text = std::string(tr("Planned for milestone")) + " " +
                   std::string(group.status.milestone) + " - " +
                   std::string(tr("open to see what it will include"));
            break;
        case Kind::Optional:
            text = tr("Optional: needs an AI provider you configure");
            break;
        case Kind::Ready:
            text = tr("Available");
            break;
    }
    if (title_cut) return std::string(tr(group.title)) + " - " + text;
    return text;
}

std::optional<std::string_view> show_tool_catalog(bool& expanded, const ThemePalette& palette) {
    const auto groups = engine::tool_groups();
    // The minimum keeps the loop inside the catalog when it has fewer groups than the collapsed
    // limit. With 20 groups, 14 are shown until the list is expanded.
    const std::size_t shown = expanded ? groups.size() : std::min(kCollapsedGroups, groups.size());
    std::optional<std::string_view> opened;
    for (std::size_t i = 0; i < shown; ++i) {
        if (catalog_row(groups[i], palette)) opened = groups[i].id;
    }
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // `shown` is already fixed for this frame, so the flip changes the list from the next frame
    // on.
    if (view_more_link(expanded, palette)) expanded = !expanded;
    return opened;
}

void milestone_notice(std::string_view milestone, const ThemePalette& palette) {
    const std::string text =
        fill_placeholders(tr("Coming in milestone {milestone}. Items marked Ready work today."),
                          {{"milestone", milestone}});
    // Set before the text is wrapped, so that the line breaks are measured in the font that is
    // drawn. It lasts until the end of the function.
    const ScopedFont font(kNoticeFont);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_primary));
    wrapped_text(text);
    ImGui::PopStyleColor();
}

std::vector<VariantEntry> variant_entries(std::span<const std::string_view> ids,
                                          const Documents& documents, const CombineState& combine) {
    std::vector<VariantEntry> entries;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const CommandEntry* entry = find_command(ids[i]);
        if (!entry) continue;
        // The exception for the first id goes by its place in `ids`, not in the result: if the
        // first id has no command row, the second does not inherit it. Without an active tab the
        // first entry is enabled before can_run_command is asked; with one, every entry depends on
        // that check.
        const bool enabled =
            (i == 0 && !documents.active_tab) ||
            can_run_command(documents, combine, *entry, edit_image_selected(documents));
        // The entry keeps a view of the id, so the text behind `ids` must outlive the result,
        // whereas the label is the entry's own string.
        entries.push_back({ids[i], tr_command_label(entry->id, entry->label), enabled});
    }
    return entries;
}

// Must be called between BeginPopup and EndPopup, since a click closes the current popup. Without
// a click `chosen` keeps its value.
void command_variant_menu(std::span<const std::string_view> ids, const Documents& documents,
                          const CombineState& combine, std::optional<std::string_view>& chosen) {
    reserve_content_width(180.0f);
    for (const VariantEntry& entry : variant_entries(ids, documents, combine)) {
        if (ImGui::MenuItem(imgui_label(entry.label).c_str(), nullptr, false, entry.enabled)) {
            // The id is a view of the caller's text rather than of the entry, so it stays valid
            // after the temporary list of entries is gone.
            chosen = entry.id;
            ImGui::CloseCurrentPopup();
        }
    }
}

}  // namespace ts::ui
