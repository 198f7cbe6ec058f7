#pragma once
// The untranslated names under which comments are shown, searched,
// filtered, sorted and grouped, text in display order for right-to-left
// scripts, the key of a comment colour and the initials of a reply's author.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "annot/comment_list.hpp"

namespace ts::ui {

// The display name of a PDF /Subtype ("Ink" is "Drawing"), compared case
// for case; any other subtype unchanged.
std::string_view comment_type_label(std::string_view subtype);
// The intent first ("FreeTextCallout" is "Callout"), then the subtype.
std::string_view comment_kind_name(const annot::CommentRecord& record);

// The text itself when nothing in it is right to left; else one line in
// display order per paragraph, each without its separators and its leading
// and trailing white space, joined by line feeds.
std::string bidi_display_text(std::string_view text);

// Six upper-case hexadecimal digits, each channel times 255 clamped and
// truncated; "" without a colour.
std::string colour_key(const std::optional<std::array<float, 3>>& colour);

// The upper-cased first characters of the first two words; "?" without
// any.
std::string author_initials(const std::optional<std::string>& author);

}  // namespace ts::ui
