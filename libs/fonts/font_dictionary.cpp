/*
 * Builds a small font dictionary out of direct names, taking the base font as given, without
 * checking that it is a standard one.
 */
#include "fonts/font_dictionary.hpp"

namespace ts::fonts {

cos::Dictionary standard_font_dictionary(std::string_view base_font) {
    cos::Dictionary font;
    cos::dict_set(font, "Type", cos::Object::name("Font"));
    cos::dict_set(font, "Subtype", cos::Object::name("Type1"));
    cos::dict_set(font, "BaseFont", cos::Object::name(base_font));
    cos::dict_set(font, "Encoding", cos::Object::name("WinAnsiEncoding"));
    return font;
}

}  // namespace ts::fonts
