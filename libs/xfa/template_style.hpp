#pragma once
// Readers of the styling elements every node carries (font, para, border
// with edges and fill, margin, colours) and of the common node properties.
// Each takes the element or none; bad input gives the defaults.
#include <optional>
#include <string_view>

#include "xfa/template_model.hpp"
#include "xfa/xml_reader.hpp"

namespace ts::xfa {

// "r,g,b" in 0..255.
std::optional<XfaColor> parse_xfa_color(std::string_view text);
XfaPresence presence_keyword(XmlNode element);
XfaEdge read_xfa_edge(XmlNode edge);
std::optional<XfaColor> read_xfa_fill(XmlNode fill);
std::optional<XfaBorder> read_xfa_border(XmlNode border);
XfaInsets read_xfa_insets(XmlNode margin);
XfaFont read_xfa_font(XmlNode font);
XfaPara read_xfa_para(XmlNode para);
XfaHAlign parse_h_align(std::optional<std::string_view> text);
XfaCommon read_xfa_common(XmlNode element);

}  // namespace ts::xfa
