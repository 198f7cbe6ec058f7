#pragma once
// The font and paragraph settings in effect at a point of the template
// tree (a node inherits every setting it leaves out from its container),
// with the SOM path of the enclosing container.
#include <cstdint>
#include <optional>
#include <string>

#include "xfa/template_model.hpp"

namespace ts::xfa {

struct StyleContext {
    std::optional<double> line_height;
    double margin_left = 0;
    double margin_right = 0;
    double space_above = 0;
    double space_below = 0;
    double text_indent = 0;
    std::uint8_t v_align = 0;  // 0 top, 1 middle, 2 bottom
    std::uint8_t h_align = 0;  // 0 left, 1 center, 2 right, 3 justify
    std::string typeface = "Courier";
    double size = 10.0;
    XfaColor colour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string som_path;

    // Everything but the SOM path: what a measurement depends on.
    bool same_look(const StyleContext& other) const;
};

// The font and paragraph settings the node gives, over the inherited ones.
StyleContext apply_font_and_para(StyleContext style, const XfaFont& font, const XfaPara& para);
StyleContext resolve_style(const XfaCommon& node, const StyleContext& inherited);
// resolve_style, with the node's name[index] appended to the SOM path.
StyleContext child_style(const XfaCommon& node, const StyleContext& inherited, std::uint64_t index);
// "name[index]", appended to `path` after a full stop when it is not empty.
std::string extend_som_path(const std::string& path, std::string_view name, std::uint64_t index);

// Plain text of a text or rich-text value; none for other kinds.
std::optional<std::string> value_text(const XfaValue& value);

}  // namespace ts::xfa
