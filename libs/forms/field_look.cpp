/*
 * Works out how a field looks from the dictionary of its first widget: colours from /MK, border
 * from /BS, text colour and font from the default appearance string. Each part is read on its own
 * and has its own fallback, so one missing or odd entry does not spoil the others. The document is
 * only read. Where a field's widgets differ, the first one decides.
 */
#include "forms/field_look.hpp"

#include <vector>

#include "base/white_space.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/js_literal.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// One grey, three RGB or four CMYK components; nothing for any other count.
std::optional<Rgb> colour_of(const std::vector<double>& v) {
    switch (v.size()) {
        case 1:
            return Rgb{v[0], v[0], v[0]};
        case 3:
            return Rgb{v[0], v[1], v[2]};
        case 4: {
            // Black scales down what the other inks leave: components 0, 1, 1, 0.5 give k = 0.5
            // and the colour {0.5, 0, 0}.
            const double k = 1 - v[3];
            return Rgb{(1 - v[0]) * k, (1 - v[1]) * k, (1 - v[2]) * k};
        }
        default:
            return std::nullopt;
    }
}

// An entry followed once and copied when it is a dictionary; empty otherwise.
cos::Dictionary sub_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                               std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Dictionary* found = resolved->as_dict();
    // Returns a copy, so callers need not keep the resolved object alive.
    return found ? *found : cos::Dictionary{};
}

// Nothing is returned for a missing entry, for one that is no array, and for an empty array, whose
// count of zero matches no colour form. Callers can thus tell "no colour" from black.
std::optional<Rgb> mk_colour(const cos::Document& document, const cos::Dictionary& mk,
                             std::string_view key) {
    const cos::Object* value = cos::dict_get(mk, key);
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* items = resolved->as_array();
    if (!items) return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& item : *items) {
        if (auto n = item.as_number()) numbers.push_back(*n);
    }
    return colour_of(numbers);
}

// Width 1 stands in when /W is absent or not a number; an explicit 0 is kept as 0.
double border_width(const cos::Document& document, const cos::Dictionary& bs) {
    const cos::Object* w = cos::dict_get(bs, "W");
    if (!w) return 1;
    return cos::resolve_object(document, *w)->as_number().value_or(1);
}

BorderStyle look_border_style(const cos::Dictionary& bs) {
    const cos::Object* s = cos::dict_get(bs, "S");
    const cos::Name* name = s ? s->as_name() : nullptr;
    // Styles are single letters, so a longer name is Solid even if it starts with one of the
    // letters below; /S itself lands in the default case.
    if (!name || name->bytes.size() != 1) return BorderStyle::Solid;
    switch (name->bytes[0]) {
        case 'B':
            return BorderStyle::Beveled;
        case 'D':
            return BorderStyle::Dashed;
        case 'I':
            return BorderStyle::Inset;
        case 'U':
            return BorderStyle::Underline;
        default:
            return BorderStyle::Solid;
    }
}

// The widget's own /DA wins over the field's. If it is absent or does not resolve to a string, the
// default appearance already read for the field is used.
std::string widget_da(const cos::Document& document, const cos::Dictionary& widget,
                      const FormField& field) {
    if (const cos::Object* da = cos::dict_get(widget, "DA")) {
        const cos::SharedObject resolved = cos::resolve_object(document, *da);
        if (const cos::PdfString* text = resolved->as_string()) {
            return cos::decode_text_string(text->bytes);
        }
    }
    return field.default_appearance;
}

// The number of operands picks the colour form, not the operator: "0 0 1 rg" leaves three numbers
// and gives {0, 0, 1}. Tokens that do not parse as decimals drop out, and an unusable count gives
// a default Rgb.
Rgb text_colour(std::string_view colour_operator) {
    std::vector<double> numbers;
    for (std::string_view token : base::split_white_space(colour_operator)) {
        if (auto n = parse_decimal(token)) numbers.push_back(*n);
    }
    return colour_of(numbers).value_or(Rgb{});
}

// Accepts the full font name or the short resource name, compared exactly, case included. Any
// other name, an empty one too, becomes Helvetica.
FieldFont font_of(std::string_view name) {
    if (name == "Times-Roman" || name == "TiRo") return FieldFont::TimesRoman;
    if (name == "Courier" || name == "Cour") return FieldFont::Courier;
    return FieldFont::Helvetica;
}

}  // namespace

FieldAppearance read_field_properties(const cos::Document& document, const FormField& field) {
    // Stays empty for a field without widgets or when the object is no dictionary. The lookups
    // below then find nothing: no border or fill colour, a solid border of width 1, and text
    // settings from the field's default appearance.
    cos::Dictionary widget;
    if (!field.widgets.empty()) {
        const cos::SharedObject object =
            cos::get_object(document, field.widgets.front().object.number);
        if (const cos::Dictionary* dict = dictionary_of(*object)) widget = *dict;
    }
    const cos::Dictionary mk = sub_dictionary(document, widget, "MK");
    const cos::Dictionary bs = sub_dictionary(document, widget, "BS");
    const DefaultAppearance da = parse_field_da(widget_da(document, widget, field));

    FieldAppearance look;
    look.border_colour = mk_colour(document, mk, "BC");
    look.fill_colour = mk_colour(document, mk, "BG");
    look.border_width = border_width(document, bs);
    look.border_style = look_border_style(bs);
    look.text_colour = text_colour(da.color);
    look.font = font_of(da.font);
    return look;
}

}  // namespace ts::forms
