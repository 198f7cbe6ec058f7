#include "forms/field_value.hpp"

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"

namespace ts::forms {

namespace {

// A double-quoted text with the usual escapes; other control characters as
// \u{hex}.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = base::next_code_point(text, pos);
        switch (c) {
            case U'"':
                out += "\\\"";
                break;
            case U'\\':
                out += "\\\\";
                break;
            case U'\n':
                out += "\\n";
                break;
            case U'\r':
                out += "\\r";
                break;
            case U'\t':
                out += "\\t";
                break;
            case U'\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
                } else {
                    base::append_utf8(out, c);
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace

std::string debug_text(const FieldValue& value) {
    return std::visit(
        base::Overloaded{
            [](const FieldValue::Text& v) { return fmt::format("Text({})", quoted(v.text)); },
            [](const FieldValue::Check& v) {
                return std::string(v.on ? "Check(true)" : "Check(false)");
            },
            [](const FieldValue::Radio& v) {
                if (!v.export_value) return std::string("Radio(None)");
                return fmt::format("Radio(Some({}))", quoted(*v.export_value));
            },
            [](const FieldValue::Choice& v) {
                std::string items;
                for (const std::string& text : v.chosen) {
                    if (!items.empty()) items += ", ";
                    items += quoted(text);
                }
                return fmt::format("Choice([{}])", items);
            },
        },
        value.value);
}

}  // namespace ts::forms
