/*
 * Works out the text style that applies to a node and the SOM path of the container around it.
 * Settings flow down the tree by value: each step copies the inherited StyleContext and overwrites
 * what the node sets, so siblings never affect one another. resolve_style does just that, while
 * child_style also extends the path.
 */
#include "xfa/layout_style.hpp"

#include <charconv>

#include "xfa/field_values.hpp"

namespace ts::xfa {

// Numbers are compared exactly. A setting added to StyleContext must be added here too, or two
// styles differing only in it count as equal.
bool StyleContext::same_look(const StyleContext& o) const {
    return line_height == o.line_height && margin_left == o.margin_left &&
           margin_right == o.margin_right && space_above == o.space_above &&
           space_below == o.space_below && text_indent == o.text_indent && v_align == o.v_align &&
           h_align == o.h_align && typeface == o.typeface && size == o.size && colour == o.colour &&
           bold == o.bold && italic == o.italic && underline == o.underline;
}

// An optional counts as set even when it holds zero, so a margin_left of 0 replaces an inherited
// 5.
StyleContext apply_font_and_para(StyleContext style, const XfaFont& font, const XfaPara& para) {
    if (font.typeface) style.typeface = *font.typeface;
    if (font.size) style.size = *font.size;
    if (font.color) style.colour = *font.color;
    if (font.bold) style.bold = *font.bold;
    if (font.italic) style.italic = *font.italic;
    if (font.underline) style.underline = *font.underline;
    // The cast relies on the enum values matching the codes in StyleContext, such as Bottom giving
    // 2.
    if (para.v_align != XfaVAlign::Unset) style.v_align = static_cast<std::uint8_t>(para.v_align);
    if (para.h_align != XfaHAlign::Unset) style.h_align = static_cast<std::uint8_t>(para.h_align);
    if (para.line_height) style.line_height = para.line_height;
    if (para.margin_left) style.margin_left = *para.margin_left;
    if (para.margin_right) style.margin_right = *para.margin_right;
    if (para.space_above) style.space_above = *para.space_above;
    if (para.space_below) style.space_below = *para.space_below;
    if (para.text_indent) style.text_indent = *para.text_indent;
    return style;
}

StyleContext resolve_style(const XfaCommon& node, const StyleContext& inherited) {
    return apply_font_and_para(inherited, node.font, node.para);
}

namespace {

void append_som_segment(std::string& path, std::string_view name, std::uint64_t index) {
    // The largest 64-bit index has 20 digits, so to_chars can't run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    path.reserve(path.size() + name.size() + static_cast<std::size_t>(end - digits) + 3);
    if (!path.empty()) path += '.';
    path += name;
    path += '[';
    path.append(digits, end);
    path += ']';
}

}  // namespace

std::string extend_som_path(const std::string& path, std::string_view name, std::uint64_t index) {
    std::string out = path;
    append_som_segment(out, name, index);
    return out;
}

StyleContext child_style(const XfaCommon& node, const StyleContext& inherited,
                         std::uint64_t index) {
    StyleContext style = resolve_style(node, inherited);
    // Without a name the index goes unused and descendants continue from the nearest named
    // container's path.
    if (node.name) append_som_segment(style.som_path, *node.name, index);
    return style;
}

std::optional<std::string> value_text(const XfaValue& value) {
    // An empty string still counts as text and comes back as "", not as nothing.
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* rich = std::get_if<std::vector<RichParagraph>>(&value)) {
        return plain_text_of_paragraphs(*rich);
    }
    return std::nullopt;
}

}  // namespace ts::xfa
