/*
 * Builds the form XObject that shows a text, combo or list field's value in one widget. The values
 * first become display text, then a font is picked: the one the default appearance names, plain
 * Helvetica, or a first face backed by fallback faces. One of four layouts (list, multiline, comb,
 * single line) then settles the font size and writes positioned lines into a buffer. That buffer
 * goes into the content after the Tf operator, which needs the settled size. One optional
 * character runs through all line writing and keeps the first one that could not be drawn.
 */
#include "forms/text_appearance.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/writer.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/text_page_faces.hpp"
#include "fonts/text_width.hpp"
#include "fonts/win_ansi.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/form_xobject.hpp"
#include "forms/format_checks.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// Stands in for a widget whose object is missing or no dictionary. Being an object with static
// lifetime, it lets the builder bind a reference in either case without copying the widget's
// dictionary.
const cos::Dictionary kEmpty;

std::string breaks_as_spaces(std::string_view text) {
    // Each break character becomes one blank, so "a\r\nb" turns into "a", two blanks and "b", and
    // the byte length stays the same.
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

std::string tabs_as_spaces(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\t', ' ');
    return out;
}

// Cuts at every single break character, so "a\r\nb" gives "a", an empty part and "b". An empty
// text gives one empty part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split_breaks(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", begin);
        parts.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

std::string displayed_text(const FormField& field, std::span<const std::string> values,
                           bool apply_format) {
    std::vector<std::string> shown(values.begin(), values.end());
    // A format applies to one value only; with none or several the values are shown as they are.
    if (apply_format && (field.kind == FieldKind::Text || field.kind == FieldKind::Combo) &&
        shown.size() == 1 && !field.actions.format.is_none()) {
        shown[0] = apply_field_format(field.actions.format, shown[0]);
    }
    std::string text;
    if (field.kind == FieldKind::Combo) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i > 0) text += ", ";
            // A combo shows the option's label, not the stored export value: with options
            // de/Germany and fr/France, the values "de" and "fr" read "Germany, France". A value
            // that matches no option is shown itself.
            const auto option =
                std::find_if(field.options.begin(), field.options.end(),
                             [&](const FieldOption& o) { return o.export_value == shown[i]; });
            text += option != field.options.end() ? option->label : shown[i];
        }
    } else if (!shown.empty()) {
        text = shown[0];
    }
    // Masking comes last, so it also covers a formatted value. It counts code points, not bytes:
    // "né" takes three bytes in UTF-8 but gives two stars.
    if (field.flags & kFlagPassword) text = std::string(base::code_points(text).size(), '*');
    return text;
}

// The font for one appearance: `choice` decides how text is encoded and measured, while
// `resource_name` and `object` become its entry in the form's /Font resources. `object` may be a
// reference, kept as it was found.
struct ChosenFont {
    FontChoice choice;
    std::string resource_name;
    cos::Object object;
    // Set when the value is written in Helvetica (or the embedded face) and
    // the fallback faces, whose fonts `face_fonts` holds.
    std::shared_ptr<const fonts::TextPageFaces> faces;
    cos::Dictionary face_fonts;
};

ChosenFont standard_font() {
    cos::Dictionary font;
    cos::dict_set(font, "Type", cos::Object::name("Font"));
    cos::dict_set(font, "Subtype", cos::Object::name("Type1"));
    cos::dict_set(font, "BaseFont", cos::Object::name("Helvetica"));
    cos::dict_set(font, "Encoding", cos::Object::name("WinAnsiEncoding"));
    return {{FontChoice::Standard{}}, "Helv", cos::Object(std::move(font))};
}

// The embedded face as the first face the fallback faces follow.
fonts::FirstFace first_face(const EmbeddedFace& face) {
    const auto one = [](char32_t c) {
        std::string text;
        base::append_utf8(text, c);
        return text;
    };
    // The closures hold their own copy of the face, since the caller moves the font it came from
    // while these functions are still in use.
    return {.codes = [face, one](char32_t c) { return face_text_codes(face, one(c)); },
            .units =
                [face, one](char32_t c) {
                    // The width at size 1000 is the width in thousandths of the font size.
                    // Rounding and the clamp to 0..16000 make it fit the 16-bit unit type.
                    return static_cast<std::uint16_t>(
                        std::clamp(std::round(face_text_width(face, one(c), 1000)), 0.0, 16000.0));
                }};
}

// `font` (Helvetica when it is none) for what it encodes and the built-in
// fallback faces for the rest, each face `text` needs embedded into the
// document.
ChosenFont fallback_faces_font(cos::Document& document, std::string_view text,
                               std::optional<ChosenFont> font) {
    std::optional<fonts::FirstFace> first;
    // Only an embedded face survives as the first face. Any other font, or none, is replaced by
    // Helvetica under its own resource name.
    if (const auto* face = font ? std::get_if<EmbeddedFace>(&font->choice.value) : nullptr)
        first = first_face(*face);
    else
        font = standard_font();
    // The fallback faces are entered under names the font's does not take.
    cos::dict_set(font->face_fonts, font->resource_name, font->object);
    auto faces = std::make_shared<fonts::TextPageFaces>(
        fonts::TextPageFaces::with_fallbacks(font->resource_name, std::move(first)));
    // Embedding is done once for the whole text, before any line is written, so `text` must hold
    // every character the layout may draw later. The new fonts are entered in `face_fonts`, which
    // ends up in the form's resources.
    faces->embed(document, text, font->face_fonts, fonts::TextPageFaces::Programs::whole_shared);
    font->faces = std::move(faces);
    return std::move(*font);
}

// Writes one positioned line in the faces (its line breaks as spaces), back
// in Helvetica, under `helvetica`, at its end; records the first character
// no face draws.
void write_line_in_fallback_faces(std::optional<char32_t>& undrawn,
                                  const fonts::TextPageFaces& faces, std::string_view helvetica,
                                  std::string& content, double size, double x, double y,
                                  std::string_view line) {
    const std::string text = tabs_as_spaces(breaks_as_spaces(line));
    for (const char32_t c : base::code_points(text)) {
        // The first character found is kept across lines, so a later line never overwrites it.
        // White space is not reported even when no face has it.
        if (undrawn) break;
        if (!base::is_white_space(c) && !faces.face_of(c)) undrawn = c;
    }
    // Each line assumes the first face is selected when it starts, and show_line updates `current`
    // as it switches faces. The closing Tf below restores that state; without it the next line's
    // codes would be read in the wrong font.
    int current = fonts::TextPageFaces::kHelvetica;
    content += fmt::format("1 0 0 1 {} {} Tm ", format_pdf_number(x), format_pdf_number(y));
    content += faces.show_line(text, size, current);
    if (current != fonts::TextPageFaces::kHelvetica)
        content += fmt::format("/{} {} Tf", helvetica, format_pdf_number(size));
    content += "\n";
}

// The dictionary an entry holds, directly or through a reference; `held`
// keeps a referenced object alive. Nothing is copied: the AcroForm of a
// large form holds every field in /Fields.
const cos::Dictionary* text_entry_dictionary(const cos::Document& document,
                                             const cos::Dictionary* in, std::string_view key,
                                             cos::SharedObject& held) {
    const cos::Object* value = in ? cos::dict_get(*in, key) : nullptr;
    if (!value) return nullptr;
    if (const cos::Reference* ref = value->as_ref()) {
        // The returned pointer leads into this object, so the caller must keep `held` for as long
        // as it uses the dictionary.
        held = cos::get_object(document, ref->number);
        return held ? dictionary_of(*held) : nullptr;
    }
    return dictionary_of(*value);
}

// The default-resources font the DA names, when it can be used.
std::optional<ChosenFont> resource_font(const cos::Document& document, const std::string& name) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    // One holder per level, because each pointer below may lead into a different referenced
    // object. Reusing a holder could free the dictionary the next lookup starts from.
    cos::SharedObject held_form, held_dr, held_fonts;
    const cos::Dictionary* form = text_entry_dictionary(
        document, catalog ? dictionary_of(*catalog) : nullptr, "AcroForm", held_form);
    const cos::Dictionary* dr = text_entry_dictionary(document, form, "DR", held_dr);
    const cos::Dictionary* fonts = text_entry_dictionary(document, dr, "Font", held_fonts);
    const cos::Object* entry = fonts ? cos::dict_get(*fonts, name) : nullptr;
    if (!entry) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    const cos::Dictionary* dict = value ? dictionary_of(*value) : nullptr;
    if (!dict) return std::nullopt;
    const auto subtype = cos::dict_get_name(*dict, "Subtype");
    if (subtype == "Type1" || subtype == "TrueType" || subtype == "MMType1") {
        const auto base = cos::dict_get_name(*dict, "BaseFont");
        // These two have symbol glyphs in place of letters, so a value in them would be
        // unreadable. Returning nothing lets the caller turn to Helvetica.
        if (base == "ZapfDingbats" || base == "Symbol") return std::nullopt;
        return ChosenFont{
            {FontChoice::Simple{fonts::load_pdf_font(document, *dict)}}, name, *entry};
    }
    if (subtype == "Type0") {
        // A composite font is tried first as an embedded face, whose own codes and widths can be
        // used. Failing that, it is usable only if its /Encoding names a known Unicode CMap.
        if (std::optional<EmbeddedFace> face = read_embedded_face(document, *entry))
            return ChosenFont{{std::move(*face)}, name, *entry};
        const auto encoding = cos::dict_get_name(*dict, "Encoding");
        const auto kind = encoding ? fonts::unicode_cmap_kind(*encoding) : std::nullopt;
        if (kind) return ChosenFont{{FontChoice::UnicodeCMap{*kind}}, name, *entry};
    }
    return std::nullopt;
}

bool is_unicode_cmap(const FontChoice& font) {
    return std::holds_alternative<FontChoice::UnicodeCMap>(font.value);
}

// Must measure by the same rule as wrap() below, or lines broken to fit would be aligned by other
// widths. An embedded face uses its own widths, a Unicode CMap font an estimate, and the remaining
// kinds Helvetica's.
double text_width(const FontChoice& font, std::string_view text, double size) {
    if (const auto* face = std::get_if<EmbeddedFace>(&font.value))
        return face_text_width(*face, text, size);
    return is_unicode_cmap(font) ? fonts::estimate_text_width(text, size)
                                 : fonts::helvetica_text_width(text, size);
}

std::vector<std::string> wrap(const FontChoice& font, std::string_view text, double size,
                              double max_width) {
    if (const auto* face = std::get_if<EmbeddedFace>(&font.value))
        return wrap_face_text(*face, text, size, max_width);
    return is_unicode_cmap(font) ? fonts::wrap_text_estimated(text, size, max_width)
                                 : fonts::wrap_text_helvetica(text, size, max_width);
}

double zero_if_not_finite(double v) { return std::isfinite(v) ? v : 0.0; }

// /Q when it is an integer or an integral finite real.
std::optional<std::int64_t> widget_quadding(const cos::Document& document,
                                            const cos::Dictionary& widget) {
    const cos::Object* q = cos::dict_get(widget, "Q");
    if (!q) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(document, *q);
    if (!value) return std::nullopt;
    if (const std::int64_t* i = value->as_int()) return *i;
    if (const double* r = value->as_real()) {
        // Takes 1.0 as 1 and refuses 1.5. The bound of 1e18 keeps the cast within 64 bits, as a
        // double beyond that range has no defined conversion.
        if (std::isfinite(*r) && std::trunc(*r) == *r && std::fabs(*r) < 1e18) {
            return static_cast<std::int64_t>(*r);
        }
    }
    return std::nullopt;
}

// Example with form width 100, p 3, available 94 and text width 40: q 1 gives 3 + 27 = 30, q 2
// gives 100 - 3 - 40 = 57, and any other value starts at 3. Text wider than `available` gets an x
// below p when centred or set right.
double aligned_x(std::int64_t q, double p, double available, double width, double form_width) {
    if (q == 1) return p + (available - width) / 2;
    if (q == 2) return form_width - p - width;
    return p;
}

// The text's codes by `encode`, or no bytes when it refuses the text; then
// the first character it refuses on its own is recorded while `undrawn` is
// empty.
template <class Encode>
std::string encoded_or_undrawn(std::optional<char32_t>& undrawn, std::string_view text,
                               const Encode& encode) {
    std::optional<std::string> whole = encode(text);
    if (!undrawn && !whole) {
        // Goes through the text one code point at a time to find the culprit. If each character
        // passes alone although the whole was refused, `undrawn` stays empty.
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t start = pos;
            const char32_t c = base::next_code_point(text, pos);
            if (!encode(text.substr(start, pos - start))) {
                undrawn = c;
                break;
            }
        }
    }
    return whole.value_or(std::string());
}

}  // namespace

// Only embedded faces and simple fonts are really tested; the standard font and Unicode CMap fonts
// answer true. Tabs are tested as blanks because they are written as blanks.
bool font_can_encode(const FontChoice& font, std::string_view text) {
    if (const auto* face = std::get_if<EmbeddedFace>(&font.value))
        return face_text_codes(*face, tabs_as_spaces(text)).has_value();
    const auto* simple = std::get_if<FontChoice::Simple>(&font.value);
    return !simple || fonts::encode_with_font(simple->font, tabs_as_spaces(text)).has_value();
}

// Appends one line as an absolute text matrix and a Tj, so its place does not depend on the lines
// before it. The font must already be selected by a Tf. `undrawn` is set only while empty, so one
// variable passed through all lines ends with the first character that failed.
void write_text_line(std::optional<char32_t>& undrawn, const FontChoice& font, std::string& content,
                     double x, double y, std::string_view line) {
    const std::string text = breaks_as_spaces(line);
    const std::string encoded = std::visit(
        base::Overloaded{
            [&](const FontChoice::Standard&) {
                if (!undrawn) undrawn = fonts::first_unencodable_char(text);
                return fonts::encode_win_ansi(text);
            },
            [&](const FontChoice::Simple& f) {
                return encoded_or_undrawn(undrawn, tabs_as_spaces(text), [&](std::string_view t) {
                    return fonts::encode_with_font(f.font, t);
                });
            },
            [&](const FontChoice::UnicodeCMap& f) {
                // UCS-2 has two bytes per character, so a code point above U+FFFF, such as
                // U+1F600, cannot be written in it. Such a character is recorded here.
                if (!undrawn && f.kind == fonts::UnicodeCmapKind::Ucs2) {
                    for (const char32_t c : base::code_points(text)) {
                        if (c > 0xFFFF) {
                            undrawn = c;
                            break;
                        }
                    }
                }
                return fonts::encode_for_unicode_cmap(f.kind, text);
            },
            [&](const EmbeddedFace& f) {
                return encoded_or_undrawn(undrawn, tabs_as_spaces(text), [&](std::string_view t) {
                    return face_text_codes(f, t);
                });
            },
        },
        font.value);
    content += fmt::format("1 0 0 1 {} {} Tm ", format_pdf_number(x), format_pdf_number(y));
    content += fonts::literal_string(encoded);
    content += " Tj\n";
}

// Gathers text, geometry and font, lays the value out, and joins the parts. The document is not
// const because fallback faces may be embedded into it. The result pairs the form with the first
// character that could not be drawn, if there was one.
TextAppearance build_text_appearance(cos::Document& document, const FormField& field,
                                     const FieldWidget& widget, std::span<const std::string> values,
                                     bool apply_format) {
    const std::string text = displayed_text(field, values, apply_format);
    const bool multiline = field.kind == FieldKind::Text && (field.flags & kFlagMultiline);

    // Keeps the widget's object alive while `dict` refers into it.
    const cos::SharedObject widget_object = cos::get_object(document, widget.object.number);
    const cos::Dictionary* found = widget_object ? dictionary_of(*widget_object) : nullptr;
    const cos::Dictionary& dict = found ? *found : kEmpty;
    const FormGeometry geometry = widget_geometry(document, dict, widget.rect);
    const double w = geometry.width;
    const double h = geometry.height;

    const cos::Object* widget_da = cos::dict_get(dict, "DA");
    const cos::SharedObject da_object =
        widget_da ? cos::resolve_object(document, *widget_da) : nullptr;
    const cos::PdfString* da_string = da_object ? da_object->as_string() : nullptr;
    // The widget's own /DA wins; the field's is used when the widget has none or when it is not a
    // string.
    const DefaultAppearance da = parse_field_da(
        da_string ? cos::decode_text_string(da_string->bytes) : field.default_appearance);

    std::optional<ChosenFont> chosen = resource_font(document, da.font);
    bool encodes = true;
    if (chosen) {
        if (field.kind == FieldKind::List) {
            // A list draws its option labels rather than its value, so the labels decide whether
            // the font will do.
            for (const FieldOption& option : field.options) {
                encodes = encodes && font_can_encode(chosen->choice, option.label);
            }
        } else if (multiline) {
            // Lines are tested apart so that the break characters, which are never drawn in a
            // wrapped text, do not count against the font.
            for (std::string_view line : split_breaks(text)) {
                encodes = encodes && font_can_encode(chosen->choice, line);
            }
        } else {
            encodes = font_can_encode(chosen->choice, text);
        }
        // A font that lacks a character gives way to Helvetica, except an
        // embedded face, which keeps what it has.
        if (!encodes && !std::holds_alternative<EmbeddedFace>(chosen->choice.value)) chosen.reset();
    }
    // Collects all that may be drawn, which is what the fallback faces are embedded for. For a
    // list this includes each label, even of rows that end up outside the box.
    std::string written = text;
    if (field.kind == FieldKind::List) {
        for (const FieldOption& option : field.options) written += option.label;
    }
    // A font still chosen here with `encodes` false can only be an embedded face, since other
    // kinds were dropped above. Without a chosen font, the test is whether Helvetica's encoding
    // covers the text.
    const bool fallbacks = chosen ? !encodes : fonts::first_unencodable_char(written).has_value();
    const ChosenFont font = fallbacks ? fallback_faces_font(document, written, std::move(chosen))
                            : chosen  ? std::move(*chosen)
                                      : standard_font();

    const BorderDrawing border = build_border_background(document, dict, w, h);
    std::string content = border.content;
    const double b = border.width;
    const std::int64_t q = widget_quadding(document, dict).value_or(field.quadding);
    const double p = b + 2;
    // At least 1, so that a box narrower than its padding still gives wrapping and shrinking a
    // positive width.
    const double available = std::max(w - 2 * p, 1.0);
    std::optional<char32_t> undrawn;
    // Lines are collected apart from `content` because the Tf before them needs the final size.
    // The helpers below capture `size` by reference, so each layout must settle it before it
    // writes its first line.
    std::string lines;
    double size = da.size;
    const auto width_of = [&](std::string_view line, double at) {
        return font.faces ? font.faces->width(line, at) : text_width(font.choice, line, at);
    };
    const auto wrapped = [&](double at) {
        if (!font.faces) return wrap(font.choice, text, at, available);
        return fonts::wrap_text_measured(text, at, available,
                                         [&](char32_t c) { return font.faces->units(c); });
    };
    const auto write_line = [&](double x, double y, std::string_view line) {
        if (font.faces)
            write_line_in_fallback_faces(undrawn, *font.faces, font.resource_name, lines, size, x,
                                         y, line);
        else
            write_text_line(undrawn, font.choice, lines, x, y, line);
    };

    // Comb cells need a nonzero maximum length, as the width is divided by it. A multiline or
    // password field is never laid out as a comb.
    const bool comb = (field.flags & kFlagComb) && !(field.flags & kFlagMultiline) &&
                      !(field.flags & kFlagPassword) && field.max_len.value_or(0) != 0;
    if (field.kind == FieldKind::List) {
        const cos::SharedObject field_object = cos::get_object(document, field.object.number);
        const cos::Dictionary* field_dict = field_object ? dictionary_of(*field_object) : nullptr;
        const ListBoxLayout layout =
            list_box_layout(document, field.default_appearance, field_dict, dict);
        size = layout.font_size;
        double bottom = h - layout.inset - layout.row_height;
        for (std::uint64_t i = layout.top_index; i < field.options.size(); ++i) {
            // Written as a negation so that a bottom that is not a number also ends the loop. A
            // row that would cross the lower edge is left out.
            if (!(bottom >= 0)) break;
            const FieldOption& option = field.options[i];
            // The highlight goes into `content` while the label goes into `lines`, so the bars of
            // all rows are painted before any text and lie behind it.
            if (std::find(values.begin(), values.end(), option.export_value) != values.end()) {
                content += fmt::format("0.6 0.75 0.86 rg\n{} {} {} {} re f\n", format_pdf_number(b),
                                       format_pdf_number(bottom), format_pdf_number(w - 2 * b),
                                       format_pdf_number(layout.row_height));
            }
            write_line(p, bottom + 0.25 * size, option.label);
            bottom -= layout.row_height;
        }
    } else if (multiline) {
        if (size == 0) {
            const double room = zero_if_not_finite(h - 2 * p);
            size = 12;
            std::size_t count = wrapped(size).size();
            // Shrinks from 12 in steps of 0.5 until the wrapped lines fit, wrapping anew each time
            // since smaller text may need fewer lines. With room 40 and three lines, 12 needs 41.4
            // and is too tall, while 11.5 needs 39.675 and fits. It stops at 4 even if the text is
            // still too tall.
            while (static_cast<double>(count) * size * 1.15 > room) {
                size -= 0.5;
                if (size <= 4) {
                    size = 4;
                    break;
                }
                count = wrapped(size).size();
            }
        }
        // The first baseline lies 0.85 of the size below the padding, and lines are 1.15 apart,
        // the same pitch the fitting loop counts with. For h 100, p 3 and size 10 the baselines
        // are 88.5, 77, 65.5 and so on.
        double y = h - p - 0.85 * size;
        for (const std::string& line : wrapped(size)) {
            // Lines whose baseline is more than one size below the box would be clipped away
            // entirely, so writing ends there.
            if (y < -size) break;
            const double width = width_of(line, size);
            write_line(aligned_x(q, p, available, width, w), y, line);
            y -= 1.15 * size;
        }
    } else if (comb) {
        if (size == 0) size = std::clamp(zero_if_not_finite((h - 2 * p) / 1.15), 4.0, 12.0);
        // Centres the line's height in the box and lifts the baseline by the part below it: h 20
        // and size 12 give 4.45 + 2.484 = 6.934.
        const double y = (h - 0.925 * size) / 2 + 0.207 * size;
        const double cell = w / static_cast<double>(*field.max_len);
        std::size_t pos = 0;
        // One code point per cell, each centred by its own width. With w 100 and a maximum of 5,
        // cells are 20 wide, and the third character, 6 wide, starts at 40 + 7 = 47. Characters
        // past the maximum are not drawn.
        for (std::uint64_t i = 0; i < *field.max_len && pos < text.size(); ++i) {
            const std::size_t start = pos;
            base::next_code_point(text, pos);
            const std::string_view c = std::string_view(text).substr(start, pos - start);
            const double width = width_of(c, size);
            write_line(cell * static_cast<double>(i) + (cell - width) / 2, y, c);
        }
    } else {
        // Measured as drawn: line breaks are written as spaces.
        const std::string line = breaks_as_spaces(text);
        if (size == 0) {
            size = std::clamp(zero_if_not_finite((h - 2 * p) / 1.15), 4.0, 12.0);
            const double width = width_of(line, size);
            if (std::isfinite(width) && width > available) {
                // Width grows in step with the size, so one division finds the fit: 200 wide at
                // size 12 with 94 available gives 5.64. The floor of 4 holds even if the text then
                // runs past the edge, where the clip cuts it.
                size = std::max(size * available / width, 4.0);
            }
        }
        const double width = width_of(line, size);
        const double y = (h - 0.925 * size) / 2 + 0.207 * size;
        write_line(aligned_x(q, p, available, width, w), y, line);
    }

    // The writer forms the name, so characters that need escaping in a PDF name come out properly
    // in the Tf below.
    cos::Bytes name;
    cos::write_name(font.resource_name, name);
    // The clip is the box inside the border, and q/Q keeps it from outlasting the text. Border and
    // highlights are already in `content`, before the marked section and outside this clip.
    content += fmt::format("/Tx BMC\nq\n{} {} {} {} re W n\nBT\n{} {} Tf\n{}\n",
                           format_pdf_number(b), format_pdf_number(b), format_pdf_number(w - 2 * b),
                           format_pdf_number(h - 2 * b), std::string(name.begin(), name.end()),
                           format_pdf_number(size), da.color);
    content += lines;
    content += "ET\nQ\nEMC\n";

    cos::Dictionary font_resources = font.face_fonts;
    // Without fallback faces `face_fonts` is empty, and this is the only font entry. With them it
    // sets the same entry again under the name the Tf uses.
    cos::dict_set(font_resources, font.resource_name, font.object);
    cos::Dictionary resources;
    cos::dict_set(resources, "Font", cos::Object(std::move(font_resources)));
    return {make_form_xobject(geometry, content, std::move(resources)), undrawn};
}

}  // namespace ts::forms
