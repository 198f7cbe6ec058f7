/*
 * Builds quoted strings for messages from a whole text or one character. Both functions hand their
 * own quote to the same escaping routine, so only that quote gets a backslash: an apostrophe stays
 * bare inside double quotes.
 */
#include "organize/quoted_text.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace ts::organize {
namespace {

void append_escaped(std::string& out, char32_t c, char32_t quote) {
    switch (c) {
        case U'\t':
            out += "\\t";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\r':
            out += "\\r";
            return;
        case U'\0':
            out += "\\0";
            return;
        case U'\\':
            out += "\\\\";
            return;
        default:
            break;
    }
    if (c == quote) {
        out += '\\';
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        return;
    }
    base::append_utf8(out, c);
}

}  // namespace

std::string quoted_text(std::string_view text) {
    std::string out = "\"";
    for (char32_t c : base::code_points(text)) append_escaped(out, c, U'"');
    out += '"';
    return out;
}

std::string quoted_character(char32_t c) {
    std::string out = "'";
    append_escaped(out, c, U'\'');
    out += '\'';
    return out;
}

}  // namespace ts::organize
