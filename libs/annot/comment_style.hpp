#pragma once
// Reading the style and editable properties of one comment, for the
// properties dialog and "Make Current Properties Default".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/new_comment.hpp"
#include "cos/document.hpp"

namespace ts::annot {

inline constexpr std::uint8_t kNoNoteIcon = 7;  // the comment is not a note

struct CommentStyle {
    std::optional<Rgb> colour;
    std::optional<double> width;
    std::optional<Rgb> fill;
    std::optional<double> font_size;
    std::string subtype;
    std::string author;
    std::string subject;
    std::string text;  // the comment's own text (/Contents)
    std::optional<std::string> modified;
    std::optional<std::vector<LineEnding>> line_endings;
    double opacity = 1;
    bool can_restyle = false;
    bool locked = false;
    bool takes_fill = false;
    std::uint8_t note_icon = kNoNoteIcon;  // a NoteIcon for notes
};

// None when the address leads to no dictionary with a /Subtype name. Reads
// only: a direct annotation stays direct.
std::optional<CommentStyle> read_comment_style(const cos::Document& document, std::size_t page,
                                               std::size_t index);
// The icon of /Name; Note when it names none of the seven.
NoteIcon note_icon_of(const cos::Dictionary& annot);
std::optional<NoteIcon> parse_note_icon(std::string_view name);

}  // namespace ts::annot
