/*
 * Keeps one character as a text string under a private dictionary key. Setting replaces or removes
 * the entry, and reading gives the first character of the string, or nothing when the entry is
 * missing, empty or not a string.
 */
#include "fonts/undrawn_marker.hpp"

#include <string>

#include "base/utf8.hpp"

namespace ts::fonts {

namespace {
constexpr std::string_view kKey = "TSUndrawn";
}

void set_undrawn_marker(cos::Dictionary& dict, std::optional<char32_t> c) {
    if (!c) {
        cos::dict_remove(dict, kKey);
        return;
    }
    std::string text;
    base::append_utf8(text, *c);
    cos::dict_set(dict, kKey, cos::Object(cos::text_string_object(text)));
}

std::optional<char32_t> read_undrawn_marker(const cos::Dictionary& dict) {
    const cos::Object* value = cos::dict_get(dict, kKey);
    const cos::PdfString* string = value ? value->as_string() : nullptr;
    if (!string) return std::nullopt;
    const std::string text = cos::decode_text_string(string->bytes);
    if (text.empty()) return std::nullopt;
    std::size_t pos = 0;
    return base::next_code_point(text, pos);
}

}  // namespace ts::fonts
