#pragma once
// Small builders every comment-writing operation shares: the first entries
// of a new annotation, colours and number lists as arrays, the solid border,
// and the names written into /Name.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "annot/annot_error.hpp"
#include "annot/new_comment.hpp"
#include "cos/object.hpp"

namespace ts::annot {

// /Type, /Subtype, /Rect, /Contents, /T (when an author is given), /M and
// /CreationDate (when the context has a date), /NM (when named), /P, /F 4.
cos::Dictionary new_annotation_dict(std::string_view subtype, const std::array<double, 4>& rect,
                                    cos::Reference page, std::string_view contents,
                                    std::string_view author, const EditContext& context);
// Three Reals, each clamped to 0..1.
cos::Array colour_array(const Rgb& colour);
cos::Array real_array(std::span<const double> values);
// /BS << /W max(width, 0) /S /S >>.
void set_border_style(cos::Dictionary& dict, double width);
// The /Name of standard stamp 0-21; Approved past the table.
std::string_view standard_stamp_name(std::size_t stamp);
// The ASCII letters and digits of the text, in order.
std::string alphanumeric_only(std::string_view text);

std::string_view note_icon_name(NoteIcon icon);
std::string_view line_ending_name(LineEnding ending);

// Finite with an absolute value below 10,000,000.
bool usable(double value);
bool usable(Point point);

}  // namespace ts::annot
