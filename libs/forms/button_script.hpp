#pragma once
// What a push button's JavaScript does, when it is one of the simple calls
// form tools write (print, reset, alert, launch a link, page moves, icon
// import); any other script is kept as JavaScript.
#include <string_view>

#include "forms/field_model.hpp"

namespace ts::forms {

ButtonAction parse_button_script(std::string_view script);

}  // namespace ts::forms
