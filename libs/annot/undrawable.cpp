/*
 * Finds the first character of a comment's drawn text that its fonts cannot show, together with a
 * readable name for the field. The subtype selects a single field, that field is decoded, and the
 * scan stops at the first character without a glyph. An empty result covers both text that can be
 * drawn and comments with nothing to check.
 */
#include "annot/undrawable.hpp"

#include "annot/fallback_text.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

// The field checked for the subtype and its name in messages.
std::optional<std::pair<std::string_view, std::string_view>> checked_field(
    const cos::Dictionary& annot, std::string_view subtype) {
    // The views refer to string literals, so they stay valid after the return.
    if (subtype == "FreeText") return std::pair{"Contents", "the comment's text"};
    if (subtype == "Line" || subtype == "PolyLine" || subtype == "Polygon") {
        return std::pair{"TSMeasureValue", "the measurement label"};
    }
    if (subtype == "Redact") return std::pair{"OverlayText", "the redaction's overlay text"};
    if (subtype == "Stamp") {
        const cos::Object* stamp = cos::dict_get(annot, "TSStamp");
        const bool* standard = stamp ? stamp->as_bool() : nullptr;
        // Only a boolean true counts; other stamps have no field to check.
        if (standard && *standard) return std::pair{"TSByLine", "the stamp's \"By\" line"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<UndrawableText> first_undrawable_in_comment(const cos::Dictionary& annot) {
    const std::optional<std::string_view> subtype = cos::dict_get_name(annot, "Subtype");
    if (!subtype) return std::nullopt;
    const auto field = checked_field(annot, *subtype);
    if (!field) return std::nullopt;
    const cos::Object* value = cos::dict_get(annot, field->first);
    const cos::PdfString* string = value ? value->as_string() : nullptr;
    // A reference or another type is not followed and reports nothing.
    if (!string) return std::nullopt;
    const std::string text = cos::decode_text_string(string->bytes);
    // A text box falls back to the built-in faces for what the standard
    // fonts cannot show.
    const auto c = *subtype == "FreeText" ? first_char_without_face(text)
                                          : fonts::first_unencodable_char(text);
    if (!c) return std::nullopt;
    // The field name is copied, so the result owns its text.
    return UndrawableText{std::string(field->second), *c};
}

}  // namespace ts::annot
