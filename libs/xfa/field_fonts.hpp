#pragma once
// The font a laid-out field draws its value with when the template names a
// typeface the standard fonts are not: the face that draws the form's page
// text in that typeface, embedded whole into the form's default resources
// once per write, so that whatever the user later types that the face
// has is drawn in it too (and the rest in the fallback faces).
#include <optional>
#include <string>

#include "xfa/layout_model.hpp"
#include "xfa/widget_state.hpp"

namespace ts::xfa {

// The resource name in the state's form fonts, for fields whose value is
// drawn as text; nothing when the standard fonts draw the field (no such
// typeface, no face for it, or the face could not be embedded).
std::optional<std::string> field_font_resource(XfaWidgetState& state, const FieldBox& field);

}  // namespace ts::xfa
