#pragma once
// The on and "Off" appearances of check boxes and radio buttons, drawn as
// vector paths so that no font is needed.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/field_model.hpp"

namespace ts::forms {

// The widget's /AP: /N with the on state (name escapes decoded) and "Off",
// each a new Form XObject, the on one added first.
cos::Dictionary build_check_appearance(cos::Document& document, const FieldWidget& widget,
                                       FieldKind kind, std::string_view on_state);

// A black closed polygon through the points, filled by the non-zero rule.
std::string filled_polygon(const std::vector<std::pair<double, double>>& points);

}  // namespace ts::forms
