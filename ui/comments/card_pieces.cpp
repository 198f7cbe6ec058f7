/*
 * Draws the small parts of comment cards and replies with ImGui at the current cursor, and chooses
 * their icons and colours from a comment's subtype or review status. The drawn shapes first
 * reserve their room with an empty item and then paint over it, so the layout moves on as for an
 * ordinary widget. Nothing is kept between calls: the text, palette and fonts come from the caller
 * or are fixed here.
 */
#include "ui/comments/card_pieces.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <utility>

#include "ui/chrome/menu_items.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr Color32 opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

// Keys are PDF subtype names, matched exactly and with their case. Polygon and PolyLine share one
// icon; a subtype missing here gets the fallback of comment_card_icon.
constexpr std::pair<std::string_view, std::string_view> kCardIcons[] = {
    {"Ink", "pencil"},
    {"Line", "move-right"},
    {"Stamp", "stamp"},
    {"Caret", "text-select"},
    {"Square", "square"},
    {"Circle", "circle"},
    {"Redact", "rectangle-horizontal"},
    {"Polygon", "pen-tool"},
    {"PolyLine", "pen-tool"},
    {"Squiggly", "spline"},
    {"FreeText", "type"},
    {"Highlight", "highlighter"},
    {"Underline", "underline"},
    {"StrikeOut", "strikethrough"},
    {"FileAttachment", "paperclip"},
};

// The fraction is cut off, not rounded: 255 gives 140.25 and so 140.
std::uint8_t darkened(std::uint8_t channel) {
    return static_cast<std::uint8_t>(std::clamp(channel * 0.55f, 0.0f, 255.0f));
}

}  // namespace

// The weights are those of Rec. 709, applied to the stored channel values. Yellow (255, 220, 0)
// comes to about 212 and becomes (140, 121, 0) in the light palette, while red (211, 47, 47) comes
// to about 82 and stays. A tint returned unchanged keeps its own alpha.
Color32 badge_icon_tint(const ThemePalette& palette, Color32 tint) {
    const float luminance = 0.2126f * tint.r + 0.7152f * tint.g + 0.0722f * tint.b;
    if (palette.dark || luminance <= 150.0f) return tint;
    return {darkened(tint.r), darkened(tint.g), darkened(tint.b), 255};
}

void kind_badge(const ThemePalette& palette, std::optional<std::string_view> icon,
                std::optional<std::string_view> letters, Color32 tint) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(26.0f, 26.0f));
    const ImRect square(at, ImVec2(at.x + 26.0f, at.y + 26.0f));
    const ImVec2 centre = square.GetCenter();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddCircleFilled(
        centre, 12.0f, styled(palette.dark ? opaque(0x55, 0x55, 0x55) : opaque(0xD8, 0xD8, 0xD8)));
    if (icon) icon_image(square, *icon, 13.0f, badge_icon_tint(palette, tint));
    // Letters are drawn independently of the icon, so a caller passing both gets them on top of
    // each other.
    if (letters) {
        const FontId font = semibold_font(10.5f);
        const ImVec2 size = text_size(font, *letters);
        draw_text(list, font, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2),
                  styled(palette.text_primary), *letters);
    }
}

void status_chip(std::string_view icon, std::string_view label, Color32 colour) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(13.0f, 13.0f));
    icon_image(ImRect(at, ImVec2(at.x + 13.0f, at.y + 13.0f)), icon, 13.0f, colour);
    ImGui::SameLine(0.0f, 4.0f);
    font_label({11.5f, FontFamily::Medium}, colour, tr(label));
}

// Compares the status as stored, in English; status_chip translates the label only when drawing
// it.
std::optional<StatusChipStyle> status_chip_style(std::string_view status) {
    if (status == "Accepted") return StatusChipStyle{"thumbs-up", opaque(45, 157, 91)};
    if (status == "Completed") return StatusChipStyle{"check", opaque(45, 157, 91)};
    if (status == "Rejected") return StatusChipStyle{"thumbs-down", opaque(211, 47, 47)};
    if (status == "Cancelled") return StatusChipStyle{"circle-x", opaque(142, 142, 142)};
    return std::nullopt;
}

void author_and_date(const AuthorLine& line, float room, const ThemePalette& palette) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float date_width =
        line.date.empty() ? 0.0f : 6.0f + text_size(line.date_font, line.date).x;
    const float author_width = text_size(line.author_font, line.author).x;
    // A short author needs only their own width. With 100 points of room and a date taking 56, 44
    // are left: enough for an author 40 wide, but one 150 wide loses the date and gets all 100.
    // With 200 points that author keeps the date and is shortened to 144.
    const bool with_date = !line.date.empty() && room - date_width >= std::min(author_width, 60.0f);
    // The lower bound of 1 keeps the width positive when the card is too narrow for any text.
    font_label(line.author_font, palette.text_primary,
               elide_to_width(line.author, line.author_font,
                              std::max(1.0f, room - (with_date ? date_width : 0.0f))));
    if (!with_date) return;
    ImGui::SameLine(0.0f, 6.0f);
    // The height is taken from the start of the line, so date_drop is measured from the author's
    // top.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, at.y + line.date_drop));
    font_label(line.date_font, palette.text_muted, line.date);
}

// The header line holds views into these two local strings, which live until it has been drawn.
void reply_header(const ThemePalette& palette, const annot::CommentRecord& reply,
                  const CommentDateStyle& dates) {
    const std::string author =
        reply.author ? bidi_display_text(*reply.author) : std::string(tr("Reply"));
    const std::string date = reply.modified ? comment_date_text(*reply.modified, dates) : "";
    author_and_date({author, semibold_font(12.0f), date, {11.0f}}, ImGui::GetContentRegionAvail().x,
                    palette);
}

bool post_button(bool enabled) {
    ImGui::BeginDisabled(!enabled);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 12.0f);
    const bool clicked = fitted_button(tr("Post"));
    ImGui::PopStyleVar();
    ImGui::EndDisabled();
    return clicked && enabled;
}

std::string_view comment_card_icon(std::string_view subtype) {
    for (const auto& [name, icon] : kCardIcons) {
        if (name == subtype) return icon;
    }
    return "message-square-text";
}

}  // namespace ts::ui
