/*
 * Turns raw PDF entries into the model's enums: /FT and /Ff into a field kind, and the /MK /CA
 * character into a check style. field_check_style only finds the first widget's dictionary and
 * leaves the reading to check_style_from_mk; both use the same default for the kind when an entry
 * is missing or malformed.
 */
#include "forms/field_model.hpp"

#include "forms/read_helpers.hpp"

namespace ts::forms {

std::optional<FieldKind> field_kind(std::optional<std::string_view> field_type,
                                    std::uint32_t flags) {
    if (!field_type) return std::nullopt;
    if (*field_type == "Tx") return FieldKind::Text;
    if (*field_type == "Btn") {
        // The push button bit is tested first, so a button with both bits (0x18000) is a
        // PushButton, not a Radio.
        if (flags & kFlagPushButton) return FieldKind::PushButton;
        return (flags & kFlagRadio) ? FieldKind::Radio : FieldKind::CheckBox;
    }
    if (*field_type == "Ch") return (flags & kFlagCombo) ? FieldKind::Combo : FieldKind::List;
    if (*field_type == "Sig") return FieldKind::Signature;
    return std::nullopt;
}

CheckStyle check_style_from_mk(const cos::Document& document, const cos::Dictionary& entries,
                               FieldKind kind) {
    const CheckStyle fallback = kind == FieldKind::Radio ? CheckStyle::Circle : CheckStyle::Check;
    const cos::Object* mk = cos::dict_get(entries, "MK");
    if (!mk) return fallback;
    const auto mk_dict = cos::resolve_dict(document, *mk);
    if (!mk_dict) return fallback;
    const cos::Object* ca = cos::dict_get(*mk_dict, "CA");
    const cos::PdfString* text = ca ? ca->as_string() : nullptr;
    if (!text) return fallback;
    const std::string decoded = cos::decode_text_string(text->bytes);
    // Only a single character can name a style; an empty text or "44" gives the default.
    if (decoded.size() != 1) return fallback;
    // These are ZapfDingbats character codes; check_glyph in field_properties.cpp writes the same
    // pairs and has to stay in step.
    switch (decoded[0]) {
        case '4':
            return CheckStyle::Check;
        case 'l':
            return CheckStyle::Circle;
        case '8':
            return CheckStyle::Cross;
        case 'u':
            return CheckStyle::Diamond;
        case 'n':
            return CheckStyle::Square;
        case 'H':
            return CheckStyle::Star;
        default:
            return fallback;
    }
}

CheckStyle field_check_style(const cos::Document& document, const FormField& field) {
    const CheckStyle fallback =
        field.kind == FieldKind::Radio ? CheckStyle::Circle : CheckStyle::Check;
    if (field.widgets.empty()) return fallback;
    cos::SharedObject widget = cos::get_object(document, field.widgets.front().object.number);
    const cos::Dictionary* dict = dictionary_of(*widget);
    if (!dict) return fallback;
    return check_style_from_mk(document, *dict, field.kind);
}

}  // namespace ts::forms
