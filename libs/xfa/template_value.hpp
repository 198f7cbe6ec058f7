#pragma once
// Reading a template `value` element: plain text, rich text as paragraphs
// of styled runs, a picture, a line or a rectangle.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"
#include "xfa/xml_reader.hpp"

namespace ts::xfa {

// Pictures that are too large or do not decode are left out with a
// warning appended to `warnings`.
XfaValue read_xfa_value(XmlNode value, std::vector<std::string>& warnings);
std::vector<RichParagraph> read_rich_text(XmlNode element);
RichStyle apply_span_style(const RichStyle& inherited, std::optional<std::string_view> style);

}  // namespace ts::xfa
