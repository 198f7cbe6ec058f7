#pragma once
// The background and border of a push button's appearance and the box and
// rotation it is drawn in.
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/field_model.hpp"

namespace ts::forms {

struct ButtonBackdrop {
    std::string content;  // possibly empty
    FormGeometry geometry;
};

ButtonBackdrop push_button_backdrop(const cos::Document& document, const FieldWidget& widget);

// /MK's "BG" or "BC" as three numbers joined by spaces; nothing for any
// other count or a value that is not a direct array.
std::optional<std::string> mk_rgb_components(const cos::Dictionary& mk, std::string_view key);

}  // namespace ts::forms
