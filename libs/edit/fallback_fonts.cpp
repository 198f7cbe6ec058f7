/*
 * Builds PDF Type3 fonts from the glyph outlines of a fallback face, so that text the paragraph's
 * own font cannot show can still be written. build_fallback_font_set reduces the text to its
 * distinct characters, and a character's place in that list decides its font and code. The glyphs
 * are drawn by fallback_glyph_procedure before the document is touched, then add_type3_font stores
 * them in groups of up to kFallbackGlyphsPerFont. encode_with_fallback_fonts needs the resulting
 * FallbackFontSet to turn text into font names and byte codes. Text that cannot be handled is
 * refused with a message the user can act on.
 */
#include "edit/fallback_fonts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/number_text.hpp"
#include "fonts/font_substitution.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

constexpr std::string_view kHebrewPoints =
    "Hebrew points (niqqud) can't be written into a PDF yet; type the text without them";
constexpr std::string_view kHebrewFace =
    "this text needs Tessolan's Hebrew fallback font (Noto Sans Hebrew), which this build doesn't "
    "include (to build it in, set DUNMARL_FONTS_DIR to a dunmarl-fonts checkout that has it)";
// Shared by build_fallback_font_set and japanese_fallback_missing_error, so both give the same
// words.
constexpr std::string_view kJapaneseFace =
    "this text needs Tessolan's Japanese fallback font, which this build doesn't include "
    "(official releases do; to build it in, set DUNMARL_FONTS_DIR to a dunmarl-fonts checkout)";

bool is_hebrew(char32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }
// Each range here lies inside is_hebrew, which lets build_fallback_font_set test for Hebrew first
// and use the points just to pick the message.
bool is_hebrew_point(char32_t c) {
    return (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 ||
           c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || c == 0xFB1E;
}
// Chooses the error message when there is no face; it has no say in which face or glyph is used.
// The first range starts at the ideographic space U+3000, so that character counts as Japanese
// before white space is looked at.
bool is_japanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}
// The first range runs from Greek through Cyrillic without a gap, the second is extended Greek.
// The result decides whether fallback_glyph_procedure replaces the glyph's side bearings.
bool is_greek_or_cyrillic(char32_t c) {
    return (c >= 0x0370 && c <= 0x052F) || (c >= 0x1F00 && c <= 0x1FFF);
}

// Pads to at least four digits and lets longer values grow: U+0041 gives 0041, U+10FFFD gives
// 10FFFD.
std::string code_point_text(char32_t c) {
    return fmt::format("{:04X}", static_cast<std::uint32_t>(c));
}

std::string no_fallback_message(char32_t c) {
    std::string character;
    base::append_utf8(character, c);
    return fmt::format(
        "the paragraph's font has no glyph for {} (U+{}) and this build has no fallback font for "
        "it; choose a font that has it (Load font… or Installed fonts…), or use an official "
        "release, which includes Tessolan's fallback fonts (to build them in, set "
        "DUNMARL_FONTS_DIR to a dunmarl-fonts checkout)",
        character, code_point_text(c));
}

// Keeps the order of first use, so "banana" gives b, a, n. The set only answers whether a
// character was seen; codes, widths and advances all follow the order of the vector.
std::vector<char32_t> distinct_chars(std::string_view text) {
    std::vector<char32_t> chars;
    std::unordered_set<char32_t> seen;
    for (char32_t c : base::code_points(text)) {
        if (seen.insert(c).second) chars.push_back(c);
    }
    return chars;
}

// Used for the FontName, where family "DejaVu Sans" and style "Book" become DejaVuSans-Book.
std::string without_spaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The data is stored as it is, with no Filter entry, so Length is the plain byte count and has to
// agree with the stream's end.
cos::Object stream_object(std::string data) {
    cos::Stream stream;
    stream.end = data.size();
    stream.data = cos::share_bytes(cos::Bytes(data.begin(), data.end()));
    cos::dict_set(stream.dict, "Length",
                  cos::Object::integer(static_cast<std::int64_t>(data.size())));
    return cos::Object(std::move(stream));
}

cos::Object ref(std::uint32_t number) { return cos::Object(cos::Reference{number, 0}); }

// Whole values are stored as integers and the others as reals: in the font matrix 0.001 stays a
// real while 0 becomes an integer.
cos::Object fallback_reals(std::initializer_list<double> values) {
    cos::Array array;
    for (double v : values) {
        array.push_back(v == std::trunc(v) ? cos::Object::integer(static_cast<std::int64_t>(v))
                                           : cos::Object::real(v));
    }
    return cos::Object(std::move(array));
}

// Two hex digits keep the names distinct for one-byte codes: code 10 is g0A and code 240 is gF0.
// The same name must appear in CharProcs and in Differences, or the code finds no procedure.
std::string glyph_name(std::size_t code) { return fmt::format("g{:02X}", code); }

// One Type3 font of the glyphs, codes 1 to n, entered under `name`.
void add_type3_font(cos::Document& document, cos::Dictionary& fonts, const std::string& name,
                    const fonts::FontAsset& face, std::span<const char32_t> chars,
                    std::span<const GlyphProcedure> glyphs) {
    // glyphs[i] and chars[i] must describe the same character, since the widths and procedures
    // come from one and the ToUnicode map from the other.
    cos::Dictionary procs;
    cos::Array widths;
    // Differences starts with the first code, and the names after it take the codes that follow:
    // [1 /g01 /g02] puts g01 at code 1 and g02 at code 2.
    cos::Array differences{cos::Object::integer(1)};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::string gname = glyph_name(i + 1);
        cos::dict_set(procs, gname, ref(cos::add_object(document, stream_object(glyphs[i].text))));
        // Advances are in em and FontMatrix scales by 0.001, so an advance of 0.65 becomes a width
        // of 650.
        widths.push_back(cos::Object::integer(std::llround(1000 * glyphs[i].advance)));
        differences.push_back(cos::Object::name(gname));
    }
    cos::Dictionary descriptor;
    cos::dict_set(descriptor, "Type", cos::Object::name("FontDescriptor"));
    cos::dict_set(descriptor, "FontName",
                  cos::Object::name(without_spaces(face.family + "-" + face.style)));
    cos::dict_set(descriptor, "FontFamily", cos::Object::string(face.family));
    // In a font descriptor 4 is the Symbolic flag and 6 adds Serif, so a family with Mincho in its
    // name is also marked as serif.
    cos::dict_set(descriptor, "Flags",
                  cos::Object::integer(face.family.find("Mincho") != std::string::npos ? 6 : 4));
    cos::dict_set(descriptor, "ItalicAngle", cos::Object::integer(0));
    const std::uint32_t descriptor_number = cos::add_object(document, std::move(descriptor));
    const std::uint32_t to_unicode =
        cos::add_object(document, stream_object(fallback_to_unicode(chars)));

    cos::Dictionary encoding;
    cos::dict_set(encoding, "Type", cos::Object::name("Encoding"));
    cos::dict_set(encoding, "Differences", cos::Object(std::move(differences)));
    cos::Dictionary font;
    cos::dict_set(font, "Type", cos::Object::name("Font"));
    cos::dict_set(font, "Subtype", cos::Object::name("Type3"));
    cos::dict_set(font, "Name", cos::Object::name("TSJapanese"));
    cos::dict_set(font, "FontDescriptor", ref(descriptor_number));
    cos::dict_set(font, "FontBBox", fallback_reals({0, -300, 1000, 1000}));
    cos::dict_set(font, "FontMatrix", fallback_reals({0.001, 0, 0, 0.001, 0, 0}));
    cos::dict_set(font, "FirstChar", cos::Object::integer(1));
    cos::dict_set(font, "LastChar", cos::Object::integer(static_cast<std::int64_t>(glyphs.size())));
    cos::dict_set(font, "Widths", cos::Object(std::move(widths)));
    cos::dict_set(font, "Encoding", cos::Object(std::move(encoding)));
    cos::dict_set(font, "CharProcs", cos::Object(std::move(procs)));
    cos::dict_set(font, "ToUnicode", ref(to_unicode));
    cos::dict_set(fonts, name, cos::Object(std::move(font)));
}

// An entry of whatever type makes a name taken. The sequence is TSJp, TSJp1, TSJp2 and so on, and
// the loop ends because the dictionary is finite.
std::string next_free_name(const cos::Dictionary& fonts) {
    if (!cos::dict_get(fonts, "TSJp")) return "TSJp";
    for (std::size_t n = 1;; ++n) {
        std::string name = fmt::format("TSJp{}", n);
        if (!cos::dict_get(fonts, name)) return name;
    }
}

// Takes the first face that has an outline for every character, so the order of faces is a
// preference. If none covers the whole text the first face is returned anyway, and
// fallback_glyph_procedure then reports the character it lacks. The list must not be empty,
// because of front().
const fonts::FontAsset* choose_face(std::span<const fonts::FontAsset* const> faces,
                                    std::span<const char32_t> chars) {
    for (const fonts::FontAsset* face : faces) {
        const bool covers = std::ranges::all_of(chars, [&](char32_t c) {
            return fonts::char_glyph_outline(face->data, c).has_value();
        });
        if (covers) return face;
    }
    return faces.front();
}

}  // namespace

// Matches lower-cased parts of the name, so a subset prefix such as ABCDEF+ does no harm. The
// order of the tests matters: monospaced words come first, so DejaVuSansMono is Courier although
// it contains "sans".
StandardFamily standard_family_of(std::string_view font_name) {
    std::string name(font_name);
    for (char& ch : name) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    auto has_any = [&](std::initializer_list<std::string_view> words) {
        return std::ranges::any_of(
            words, [&](std::string_view w) { return name.find(w) != std::string::npos; });
    };
    if (has_any({"courier", "mono", "consolas", "menlo", "monaco", "lucida console"})) {
        return StandardFamily::Courier;
    }
    // Has to come before the serif words, because a name such as "SansSerif" contains "serif" too.
    if (has_any({"sans"})) return StandardFamily::Helvetica;
    if (has_any(
            {"times", "serif", "roman", "mincho", "cambria", "georgia", "palatino", "garamond"})) {
        return StandardFamily::Times;
    }
    return StandardFamily::Helvetica;
}

bool has_non_win_ansi_char(std::string_view text) {
    return std::ranges::any_of(base::code_points(text), [](char32_t c) {
        return c != U'\t' && !fonts::win_ansi_code(c).has_value();
    });
}

EditResult<FallbackFontSet> build_fallback_font_set(cos::Document& document, cos::Dictionary& fonts,
                                                    std::string_view text) {
    // The list may be empty when no face is built in; the overload below turns that into a
    // refusal.
    const std::vector<const fonts::FontAsset*> faces = fonts::bundled_japanese_fonts();
    return build_fallback_font_set(document, fonts, text, faces);
}

EditResult<FallbackFontSet> build_fallback_font_set(
    cos::Document& document, cos::Dictionary& fonts, std::string_view text,
    std::span<const fonts::FontAsset* const> faces) {
    const std::vector<char32_t> all = base::code_points(text);
    // Hebrew is refused before the faces are looked at, so supplying a face does not change the
    // outcome. One point anywhere in the text selects the message about points, even if a plain
    // letter comes first.
    if (std::ranges::any_of(all, is_hebrew)) {
        return edit_failure(
            std::string(std::ranges::any_of(all, is_hebrew_point) ? kHebrewPoints : kHebrewFace));
    }
    const std::vector<char32_t> chars = distinct_chars(text);
    if (chars.empty()) return edit_failure("replacement text is empty");
    if (faces.empty()) {
        if (std::ranges::any_of(chars, is_japanese))
            return edit_failure(std::string(kJapaneseFace));
        // Names the first character that is neither white space nor in WinAnsi. In "xΩ" the x is
        // passed over and the message is about U+03A9.
        for (char32_t c : chars) {
            if (!base::is_white_space(c) && !fonts::win_ansi_code(c))
                return edit_failure(no_fallback_message(c));
        }
        // Reached when the text holds nothing but WinAnsi characters and white space, for example
        // "a" followed by the em space U+2003, so there is no character worth naming.
        return edit_failure(std::string(kJapaneseFace));
    }
    const fonts::FontAsset& face = *choose_face(faces, chars);
    // All glyphs are built before the first change to the document or the dictionary. Moving this
    // into the loop below would leave half a set of fonts behind when a later glyph fails.
    std::vector<GlyphProcedure> glyphs;
    glyphs.reserve(chars.size());
    for (char32_t c : chars) {
        auto glyph = fallback_glyph_procedure(face, c);
        if (!glyph) return std::unexpected(glyph.error());
        glyphs.push_back(std::move(*glyph));
    }

    FallbackFontSet set;
    set.family = face.family;
    // 241 distinct characters give two fonts, the first with 240 glyphs and the second with one.
    for (std::size_t first = 0; first < chars.size(); first += kFallbackGlyphsPerFont) {
        const std::size_t n = std::min(kFallbackGlyphsPerFont, chars.size() - first);
        // Asked for again in each round, after the previous font was entered, so that two fonts of
        // one set cannot get the same name.
        const std::string name = next_free_name(fonts);
        add_type3_font(document, fonts, name, face, std::span(chars).subspan(first, n),
                       std::span(glyphs).subspan(first, n));
        for (std::size_t i = 0; i < n; ++i) {
            // The font index is the size of font_names before this font's name is added, so the
            // push_back must stay after this loop. Codes start at 1 in each font: chars[240] gets
            // font 1, code 1.
            set.codes[chars[first + i]] = {set.font_names.size(), static_cast<std::uint8_t>(i + 1)};
        }
        set.font_names.push_back(name);
    }
    for (std::size_t i = 0; i < chars.size(); ++i)
        set.advances.emplace_back(chars[i], glyphs[i].advance);
    return set;
}

// Returns the glyph's content stream: a d1 line with advance and bounding box, then the outline as
// filled polygons. Coordinates are in thousandths of an em to match the FontMatrix.
EditResult<GlyphProcedure> fallback_glyph_procedure(const fonts::FontAsset& face, char32_t c) {
    auto outline = fonts::char_glyph_outline(face.data, c);
    if (!outline) {
        if (outline.error() == fonts::GlyphOutlineError::TooComplex) {
            return edit_failure(fmt::format("the {} fallback glyph U+{} is too complex",
                                            face.family, code_point_text(c)));
        }
        return edit_failure(fmt::format("the {} fallback font has no glyph for U+{}", face.family,
                                        code_point_text(c)));
    }
    double advance = outline->advance;
    double shift = 0;
    const bool drawn = !outline->contours.empty();
    const double ink = outline->max.x - outline->min.x;
    // Greek and Cyrillic glyphs are set with 0.05 em on each side of the ink. With ink from 0.2 to
    // 0.8 and an advance of 1.0, the new advance is 0.7 and the shift -0.15, so the ink runs from
    // 0.05 to 0.65. A glyph whose ink is at least as wide as its advance keeps its own metrics.
    if (is_greek_or_cyrillic(c) && drawn && ink > 0 && ink < advance) {
        advance = ink + 0.1;
        shift = 0.05 - outline->min.x;
    }
    auto n = [](double v) { return content::format_content_number(v); };
    std::string text = n(1000 * advance) + " 0 ";
    if (drawn) {
        // The box is rounded outwards so that it still contains the ink: edges at 123.4 and 567.1
        // become 123 and 568. The shift must be the one applied to the points below.
        text += fmt::format("{} {} {} {}", n(std::floor(1000 * (outline->min.x + shift))),
                            n(std::floor(1000 * outline->min.y)),
                            n(std::ceil(1000 * (outline->max.x + shift))),
                            n(std::ceil(1000 * outline->max.y)));
    } else {
        text += "0 0 0 0";
    }
    text += " d1\n";
    for (const fonts::Contour& contour : outline->contours) {
        if (contour.empty()) continue;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            // The first point of a contour starts a subpath and the later ones are joined to it by
            // straight lines.
            text += fmt::format("{} {} {}\n", n(1000 * (contour[i].x + shift)),
                                n(1000 * contour[i].y), i == 0 ? "m" : "l");
        }
        text += "h\n";
    }
    // One fill for all contours together: under the nonzero winding rule an inner contour that
    // runs the other way leaves a hole, which filling them one by one would paint over.
    text += "f\n";
    return GlyphProcedure{std::move(text), advance};
}

// Codes are written as two hex digits to fit the one-byte codespace, so a call must not pass more
// than 255 characters; add_type3_font stays within 240.
std::string fallback_to_unicode(std::span<const char32_t> chars) {
    std::string text =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapType 2 def\n"
        "1 begincodespacerange\n<01> <FF>\nendcodespacerange\n";
    text += fmt::format("{} beginbfchar\n", chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(chars[i]);
        std::string units;
        if (c > 0xFFFF) {
            // Characters above U+FFFF are written as a UTF-16 surrogate pair. For U+1F600, v is
            // F600, its upper bits give D83D and its low ten bits DE00.
            const std::uint32_t v = c - 0x10000;
            units = fmt::format("{:04X}{:04X}", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
        } else {
            units = fmt::format("{:04X}", c);
        }
        text += fmt::format("<{:02X}> <{}>\n", i + 1, units);
    }
    text += "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return text;
}

// Splits the text wherever the font changes, so text that alternates between two fonts gives a run
// per change. Empty text gives an empty list, which is not the same as no result.
std::optional<std::vector<FallbackRun>> encode_with_fallback_fonts(const FallbackFontSet& set,
                                                                   std::string_view text) {
    std::vector<FallbackRun> runs;
    std::optional<std::size_t> last_font;
    for (char32_t c : base::code_points(text)) {
        const auto it = set.codes.find(c);
        // A single unknown character discards the runs built so far, so callers get the whole text
        // encoded or nothing.
        if (it == set.codes.end() || it->second.font >= set.font_names.size()) return std::nullopt;
        if (!last_font || *last_font != it->second.font) {
            runs.push_back({set.font_names[it->second.font], {}});
            last_font = it->second.font;
        }
        runs.back().codes.push_back(static_cast<char>(it->second.code));
    }
    return runs;
}

EditError japanese_fallback_missing_error() {
    return EditError::message(std::string(kJapaneseFace));
}

}  // namespace ts::edit
