#pragma once
// The normal appearance of text fields, combo boxes and list boxes: the
// value in the widget's box with its border, background, font and colour.
// Only the fonts of the fallback faces a value needs are added to the
// document here.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"
#include "fonts/unicode_cmaps.hpp"
#include "forms/face_text.hpp"
#include "forms/field_model.hpp"

namespace ts::forms {

struct FontChoice {
    // Helvetica with WinAnsi codes, written as a direct font dictionary.
    struct Standard {};
    // A simple font of the default resources; measured with Helvetica widths.
    struct Simple {
        fonts::PdfFont font;
    };
    // A Type0 font with a predefined Unicode CMap.
    struct UnicodeCMap {
        fonts::UnicodeCmapKind kind;
    };
    // A Type0 font with Identity-H codes and its program (face_text.hpp);
    // measured by its own widths.
    std::variant<Standard, Simple, UnicodeCMap, EmbeddedFace> value;
};

struct TextAppearance {
    cos::Stream stream;               // Flate-compressed, not yet stored
    std::optional<char32_t> undrawn;  // the first character the font cannot show
};

// The appearance of one widget of a Text, Combo or List field showing
// `values`; with `apply_format` the field's display format is applied.
// Text that neither the field's font nor Helvetica's WinAnsi codes hold is
// written in the built-in fallback faces.
TextAppearance build_text_appearance(cos::Document& document, const FormField& field,
                                     const FieldWidget& widget, std::span<const std::string> values,
                                     bool apply_format);

// Appends one positioned line to `content`, its line breaks as spaces, and
// records the first character the font cannot show while `undrawn` is empty.
void write_text_line(std::optional<char32_t>& undrawn, const FontChoice& font, std::string& content,
                     double x, double y, std::string_view line);

// Whether the font can show every character of `text`.
bool font_can_encode(const FontChoice& font, std::string_view text);

}  // namespace ts::forms
