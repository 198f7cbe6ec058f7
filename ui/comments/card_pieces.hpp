#pragma once
// Small pieces drawn inside comment cards and replies: the round kind
// badge, the review-status chip, a reply's author line and the Post button.
#include <optional>
#include <string_view>

#include "annot/comment_list.hpp"
#include "ui/comments/comment_dates.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

// The icon tint of a badge: in the light palette a tint brighter than
// luminance 150 is darkened to 0.55 of itself, opaque.
Color32 badge_icon_tint(const ThemePalette& palette, Color32 tint);

// A 26-point square with a grey circle of radius 12 and either an icon at
// 13 points in the tint or letters in semibold 10.5.
void kind_badge(const ThemePalette& palette, std::optional<std::string_view> icon,
                std::optional<std::string_view> letters, Color32 tint);

// The icon at 13 points and the translated label in medium 11.5, both in
// the colour.
void status_chip(std::string_view icon, std::string_view label, Color32 colour);

struct StatusChipStyle {
    std::string_view icon;
    Color32 colour;
};
// The chip of "Accepted", "Completed", "Rejected" and "Cancelled"; none for
// any other text.
std::optional<StatusChipStyle> status_chip_style(std::string_view status);

// The reply's author in display order (or "Reply") in semibold 12, then its
// date at 11 in the muted colour.
// An author and, after 6 points, a date on one line within `room` points:
// the author shortened with "…" when they are longer, the date left out when
// the author would keep less than 60 points. The two fonts' tops are
// `date_drop` points apart.
struct AuthorLine {
    std::string_view author;
    FontId author_font;
    std::string_view date;  // empty: none
    FontId date_font;
    float date_drop = 0.0f;
};
void author_and_date(const AuthorLine& line, float room, const ThemePalette& palette);

void reply_header(const ThemePalette& palette, const annot::CommentRecord& reply,
                  const CommentDateStyle& dates);

// "Post" with corner radius 12; true when clicked.
bool post_button(bool enabled);

// The icon of a card's badge, chosen by the subtype alone.
std::string_view comment_card_icon(std::string_view subtype);

}  // namespace ts::ui
