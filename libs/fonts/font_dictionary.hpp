#pragma once
// The font dictionary of a standard-14 font as form fields, decorations and
// XFA layouts refer to it.
#include <string_view>

#include "cos/object.hpp"

namespace ts::fonts {

// Type, Subtype Type1, BaseFont and WinAnsiEncoding; stores nothing.
cos::Dictionary standard_font_dictionary(std::string_view base_font);

}  // namespace ts::fonts
