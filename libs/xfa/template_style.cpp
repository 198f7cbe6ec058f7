/*
 * Turns the styling children and attributes of an XML element into plain model structs.
 * read_xfa_common collects the geometry and hands the font, para, border and margin children to
 * their own readers; the border reader goes on to the edge and fill readers, and colours end up in
 * parse_xfa_color. No state is kept between calls and no error is reported: an unusable value
 * becomes an unset optional, a default or a clamped number. Unset optionals let a caller tell an
 * absent attribute from one that was given.
 */
#include "xfa/template_style.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "xfa/template_reading.hpp"

namespace ts::xfa {

namespace {

// Succeeds only if the whole trimmed text is one number, so "12x" and an empty text both give
// nullopt. The result can still be infinite or NaN, because from_chars accepts those words;
// callers have to check.
std::optional<double> parse_number(std::string_view text) {
    text = trimmed(text);
    // from_chars does not accept a leading plus sign, so one is dropped first.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Gives nullopt both when there is no color value and when the value does not parse. Each caller
// picks its own fallback: the default colour for an edge, white for a fill, unset for a font.
std::optional<XfaColor> color_child(XmlNode element) {
    const std::optional<std::string_view> value =
        attribute_value(child_element(element, "color"), "value");
    return value ? parse_xfa_color(*value) : std::nullopt;
}

// Three outcomes: nullopt when the attribute is absent, true when it equals `yes` exactly, false
// for any other value. The text is not trimmed before the comparison.
std::optional<bool> flag_attribute(XmlNode element, std::string_view name, std::string_view yes) {
    const std::optional<std::string_view> value = attribute_value(element, name);
    if (!value) return std::nullopt;
    return *value == yes;
}

}  // namespace

// Takes one component per pass and cuts it off the front of `text`. "300,-5,10" gives 1, 0 and
// 10/255, since each part is divided by 255 and clamped. Text after a third comma is ignored, so
// "10, 20, 30, 40" reads as its first three numbers.
std::optional<XfaColor> parse_xfa_color(std::string_view text) {
    double parts[3];
    for (double& part : parts) {
        const std::size_t comma = text.find(',');
        const std::optional<double> value = parse_number(text.substr(0, comma));
        if (!value) return std::nullopt;
        // Clamping does not remove a NaN, so non-finite numbers are turned into 0 before they can
        // reach the colour.
        part = std::isfinite(*value) ? std::clamp(*value / 255.0, 0.0, 1.0) : 0.0;
        if (comma == std::string_view::npos) {
            // Running out of commas is fine only on the third component; "0,0" stops here on its
            // second.
            if (&part != &parts[2]) return std::nullopt;
            text = {};
        } else {
            text.remove_prefix(comma + 1);
        }
    }
    return XfaColor{parts[0], parts[1], parts[2]};
}

// Keywords are matched with their case after trimming: " hidden " is Hidden, but "Hidden" falls
// through to Visible, as do absent and unknown values.
XfaPresence presence_keyword(XmlNode element) {
    const std::string_view value = trimmed(attribute_value(element, "presence").value_or(""));
    if (value == "invisible") return XfaPresence::Invisible;
    if (value == "hidden") return XfaPresence::Hidden;
    if (value == "inactive") return XfaPresence::Inactive;
    return XfaPresence::Visible;
}

XfaEdge read_xfa_edge(XmlNode edge) {
    XfaEdge read;
    read.presence = presence_keyword(edge);
    // An absent or unreadable thickness keeps the default of XfaEdge; a negative one becomes 0.
    if (std::optional<double> thickness = measurement_attribute(edge, "thickness")) {
        read.thickness = std::max(0.0, *thickness);
    }
    read.color = color_child(edge).value_or(XfaColor{});
    const std::string_view stroke = attribute_value(edge, "stroke").value_or("");
    // The dash patterns are folded into one Dashed kind, and the four relief styles below into
    // ThreeD. Any other keyword keeps the default stroke.
    if (stroke == "dashed" || stroke == "dashDot" || stroke == "dashDotDot") {
        read.stroke = XfaStroke::Dashed;
    } else if (stroke == "dotted") {
        read.stroke = XfaStroke::Dotted;
    } else if (stroke == "raised" || stroke == "lowered" || stroke == "etched" ||
               stroke == "embossed") {
        read.stroke = XfaStroke::ThreeD;
    }
    return read;
}

// nullopt means nothing is painted: there is no fill element, or it is not visible. A visible fill
// without a usable colour is white, so an empty fill element still paints.
std::optional<XfaColor> read_xfa_fill(XmlNode fill) {
    if (!fill || presence_keyword(fill) != XfaPresence::Visible) return std::nullopt;
    return color_child(fill).value_or(XfaColor{1, 1, 1});
}

// Returns nullopt only for an empty node; any real element gives a border, even with no children.
// read_xfa_value dereferences the result for a rectangle on the strength of this.
std::optional<XfaBorder> read_xfa_border(XmlNode border) {
    if (!border) return std::nullopt;
    std::vector<XfaEdge> edges;
    for (XmlNode child : children_of(border)) {
        if (child.is_element() && child.local_name() == "edge")
            edges.push_back(read_xfa_edge(child));
    }
    XfaBorder read;
    // One edge serves all sides; two alternate; three reuse the second on the left.
    static constexpr std::size_t kSide[5][4] = {
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    // Without edge children the four sides keep their defaults. The guard also keeps row 0 of the
    // table from indexing an empty vector.
    if (!edges.empty()) {
        // Edges past the fourth are ignored; the cap keeps the row index inside the table.
        const std::size_t count = std::min<std::size_t>(edges.size(), 4);
        for (std::size_t side = 0; side < 4; ++side) read.edges[side] = edges[kSide[count][side]];
    }
    read.presence = presence_keyword(border);
    read.fill = read_xfa_fill(child_element(border, "fill"));
    return read;
}

// Insets that are absent or unreadable count as 0. Negative ones pass through unchanged.
XfaInsets read_xfa_insets(XmlNode margin) {
    XfaInsets insets;
    if (!margin) return insets;
    insets.top = measurement_attribute(margin, "topInset").value_or(0);
    insets.right = measurement_attribute(margin, "rightInset").value_or(0);
    insets.bottom = measurement_attribute(margin, "bottomInset").value_or(0);
    insets.left = measurement_attribute(margin, "leftInset").value_or(0);
    return insets;
}

XfaFont read_xfa_font(XmlNode font) {
    XfaFont read;
    if (!font) return read;
    if (std::optional<std::string_view> typeface = attribute_value(font, "typeface")) {
        // A blank typeface counts as not given, so it cannot replace one chosen elsewhere with an
        // empty name.
        if (!trimmed(*typeface).empty()) read.typeface = std::string(trimmed(*typeface));
    }
    // Zero and negative sizes are left unset rather than stored.
    if (std::optional<double> size = measurement_attribute(font, "size"); size && *size > 0) {
        read.size = size;
    }
    read.bold = flag_attribute(font, "weight", "bold");
    read.italic = flag_attribute(font, "posture", "italic");
    if (std::optional<std::string_view> underline = attribute_value(font, "underline")) {
        // Any value other than exactly "0" underlines, so "2" gives true; without the attribute
        // the field stays unset.
        read.underline = *underline != "0";
    }
    read.color = color_child(child_element(font, "fill"));
    return read;
}

// Also used for the CSS text-align values of rich text, so a change to the accepted keywords
// affects both. Absent and unknown text both give Unset.
XfaHAlign parse_h_align(std::optional<std::string_view> text) {
    if (!text) return XfaHAlign::Unset;
    const std::string_view value = trimmed(*text);
    if (value == "left") return XfaHAlign::Left;
    if (value == "center") return XfaHAlign::Center;
    if (value == "right") return XfaHAlign::Right;
    if (value == "justify" || value == "justifyAll") return XfaHAlign::Justify;
    return XfaHAlign::Unset;
}

XfaPara read_xfa_para(XmlNode para) {
    XfaPara read;
    if (!para) return read;
    read.h_align = parse_h_align(attribute_value(para, "hAlign"));
    const std::string_view v_align = trimmed(attribute_value(para, "vAlign").value_or(""));
    // A keyword that matches none of the three leaves the default in place; "center" is not one of
    // them.
    if (v_align == "top") read.v_align = XfaVAlign::Top;
    if (v_align == "middle") read.v_align = XfaVAlign::Middle;
    if (v_align == "bottom") read.v_align = XfaVAlign::Bottom;
    if (std::optional<double> height = measurement_attribute(para, "lineHeight");
        height && *height > 0) {
        read.line_height = height;
    }
    // Unlike lineHeight, these may be zero or negative, and they stay unset when absent.
    read.margin_left = measurement_attribute(para, "marginLeft");
    read.margin_right = measurement_attribute(para, "marginRight");
    read.space_above = measurement_attribute(para, "spaceAbove");
    read.space_below = measurement_attribute(para, "spaceBelow");
    read.text_indent = measurement_attribute(para, "textIndent");
    return read;
}

XfaCommon read_xfa_common(XmlNode element) {
    XfaCommon common;
    common.x = measurement_attribute(element, "x");
    common.y = measurement_attribute(element, "y");
    common.w = measurement_attribute(element, "w");
    common.h = measurement_attribute(element, "h");
    common.min_w = measurement_attribute(element, "minW");
    common.max_w = measurement_attribute(element, "maxW");
    common.min_h = measurement_attribute(element, "minH");
    common.max_h = measurement_attribute(element, "maxH");
    common.font = read_xfa_font(child_element(element, "font"));
    common.para = read_xfa_para(child_element(element, "para"));
    common.border = read_xfa_border(child_element(element, "border"));
    // An empty name is treated as no name, while an empty id is kept as an empty string.
    if (std::optional<std::string_view> name = attribute_value(element, "name");
        name && !name->empty()) {
        common.name = std::string(*name);
    }
    if (std::optional<std::string_view> id = attribute_value(element, "id"))
        common.id = std::string(*id);
    const std::string_view anchor = trimmed(attribute_value(element, "anchorType").value_or(""));
    // The length tells the short form from the compound one, and a text under five characters
    // leaves both anchors at their defaults. Anchors are fractions of the box: "middleCenter"
    // gives 0.5 and 0.5, "bottomRight" gives 1 and 1.
    if (anchor.size() == 5) {
        common.anchor_x = anchor == "Right" ? 1 : 0;
    } else if (anchor.size() > 5) {
        common.anchor_y = anchor.starts_with("middle") ? 0.5 : anchor.starts_with("bottom") ? 1 : 0;
        common.anchor_x = anchor.ends_with("Center") ? 0.5 : anchor.ends_with("Right") ? 1 : 0;
    }
    common.margin = read_xfa_insets(child_element(element, "margin"));
    if (std::optional<std::string_view> span = attribute_value(element, "colSpan")) {
        const std::optional<std::uint64_t> value = parse_unsigned(trimmed(*span));
        // The span ends up between 1 and 64: "0" becomes 1 and "100" becomes 64. The minimum is
        // taken in 64 bits before the cast, so a huge number cannot wrap to a small one.
        common.col_span = !value || *value == 0
                              ? 1
                              : static_cast<std::uint32_t>(std::min<std::uint64_t>(*value, 64));
    }
    common.presence = presence_keyword(element);
    return common;
}

}  // namespace ts::xfa
