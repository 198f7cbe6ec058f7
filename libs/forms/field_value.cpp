#include "forms/field_value.hpp"

#include <fmt/format.h>

#include "base/debug_quote.hpp"
#include "base/overloaded.hpp"

namespace ts::forms {

namespace {

// Control characters other than the named escapes show as \u{hex}.
bool control_character(char32_t c) { return c < 0x20 || c == 0x7F; }

std::string quoted(std::string_view text) {
    return base::quote_debug_text(text, control_character);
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
