/*
 * Builds a quoted copy of UTF-8 text one code point at a time, with short escapes for a fixed few
 * characters and the caller's choice for the others.
 */
#include "base/debug_quote.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "base/utf8.hpp"

namespace ts::base {

std::string quote_debug_text(std::string_view text, ShownAsEscape shown_as_escape) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        switch (c) {
            case U'\0':
                out += "\\0";
                break;
            case U'\t':
                out += "\\t";
                break;
            case U'\n':
                out += "\\n";
                break;
            case U'\r':
                out += "\\r";
                break;
            case U'"':
                out += "\\\"";
                break;
            case U'\\':
                out += "\\\\";
                break;
            default:
                if (shown_as_escape(c))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
                else
                    append_utf8(out, c);
        }
    }
    out += '"';
    return out;
}

}  // namespace ts::base
