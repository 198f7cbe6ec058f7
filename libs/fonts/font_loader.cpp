/*
 * Completes the PdfFont that read_font_dict starts, adding name and style, the glyph set of a
 * subset, the text of codes and the reverse map from characters to codes. The steps depend on each
 * other: ToUnicode is parsed on top of the encoding's text, the embedded widths need the finished
 * text map, and build_char_codes reads the maps once they are in the font. Loading for writing
 * then adds the drawn codes of a simple font and builds the reverse map again. A lookup that finds
 * nothing leaves the font as it was.
 */
#include "fonts/font_loader.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "fonts/builtin_encoding.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/embedded_widths.hpp"
#include "fonts/font_dict_reader.hpp"
#include "fonts/font_dict_values.hpp"
#include "fonts/glyph_names.hpp"
#include "fonts/program_cache.hpp"
#include "fonts/simple_encodings.hpp"
#include "fonts/subset_glyphs.hpp"
#include "fonts/truetype_glyphs.hpp"

namespace ts::fonts {

namespace {

constexpr std::uint32_t kMaxGlyphSetSize = 65536;

// Six capital letters and "+".
bool starts_with_tag(std::string_view name) {
    // The length test comes first to keep name[6] and begin() + 6 in bounds. A bare tag passes
    // here, while has_subset_tag asks for a character after it.
    return name.size() >= 7 && name[6] == '+' &&
           std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Changes only A to Z, so the bytes of longer UTF-8 sequences pass through and the locale has no
// influence.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool contains_any(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::ranges::any_of(
        words, [&](std::string_view w) { return text.find(w) != std::string_view::npos; });
}

// Reads only a name that stands directly in the dictionary; unlike fetch_entry it does not follow
// a reference.
std::optional<std::string> name_entry(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    const cos::Name* name = value ? value->as_name() : nullptr;
    if (!name) return std::nullopt;
    return name_text(*name);
}

// A Type3 font without a BaseFont may still be named by its descriptor. The empty result matches
// no tag and no style word.
std::string font_name(const cos::Document& document, const cos::Dictionary& dict) {
    if (auto name = name_entry(dict, "BaseFont")) return *name;
    if (cos::dict_get_name(dict, "Subtype") == "Type3") {
        if (auto descriptor = resolve_dictionary(document, cos::dict_get(dict, "FontDescriptor"))) {
            if (auto name = name_entry(**descriptor, "FontName")) return *name;
        }
    }
    return {};
}

void apply_style_words(std::string_view name, PdfFont& font) {
    std::string lower = ascii_lower(name);
    // Cuts off the tag so that its letters cannot count as a style: ABBOLD+Foo must not become
    // bold.
    if (const auto plus = lower.find('+'); plus != std::string::npos) lower.erase(0, plus + 1);
    if (contains_any(lower, {"bold", "black", "heavy", "semibold", "demi"})) font.bold = true;
    if (contains_any(lower, {"italic", "oblique", "slanted"})) font.italic = true;
}

// The CIDs whose glyphs have outline data in the embedded TrueType program.
CidBitSet composite_glyph_set(const cos::Document& document, const cos::Dictionary& dict) {
    // Each step that finds nothing returns an empty set, which a caller cannot tell from a program
    // without outlines.
    const auto descendant = descendant_font(document, dict);
    if (!descendant) return {};
    const auto descriptor = descendant->dictionary(document, "FontDescriptor");
    if (!descriptor) return {};
    const auto program = decode_font_program(descriptor->entry(document, "FontFile2"));
    if (!program || sfnt_header_problem(*program)) return {};
    const auto offsets = read_glyph_offsets(SfntTables(*program));
    if (!offsets) return {};

    const FetchedObject map = descendant->entry(document, "CIDToGIDMap");
    if (map->as_stream()) {
        const auto bytes = decode_stream_object(*map, kCidToGidMapDecodeLimit);
        // A map that does not decode gives an empty set and does not fall back to identity, which
        // could name the wrong glyphs.
        return bytes ? mapped_glyph_set(*offsets, *bytes) : CidBitSet{};
    }
    if (map->as_name() || map->is_null()) {
        // Each glyph ends where the next one starts, so the table has one offset more than glyphs:
        // 4 offsets make 3 glyphs. The test for empty keeps the subtraction from wrapping.
        const std::size_t glyphs = offsets->empty() ? 0 : offsets->size() - 1;
        const auto end =
            static_cast<std::uint32_t>(std::min<std::size_t>(glyphs, kMaxGlyphSetSize));
        // With a name or no map at all, a CID is taken as the glyph index itself.
        return identity_glyph_set(*offsets, 0, end);
    }
    return {};
}

std::optional<BaseEncoding> default_base_encoding(const cos::Dictionary& dict) {
    const auto base = name_entry(dict, "BaseFont");
    if (!base) return BaseEncoding::Standard;
    const auto match = standard_font_for_name(*base);
    if (match &&
        (match->font == StandardFont::Symbol || match->font == StandardFont::ZapfDingbats)) {
        // These two fonts have symbol sets of their own, so the letters of StandardEncoding would
        // be wrong text for their codes.
        return std::nullopt;
    }
    return BaseEncoding::Standard;
}

// Rejects 0, the surrogates and values past the end of Unicode, so base::append_utf8 is given only
// values that UTF-8 can encode.
bool is_character(char32_t c) { return c != 0 && (c < 0xD800 || c > 0xDFFF) && c <= 0x10FFFF; }

// Elements are taken as they stand: a Reference is neither a code nor a name.
void apply_differences(const cos::Array& differences, ToUnicodeMap& map) {
    // A number sets the code and each name uses one up: [65 /A /B 97 /a] names the codes 65, 66
    // and 97.
    std::uint32_t code = 0;
    for (const cos::Object& element : differences) {
        if (const std::int64_t* value = element.as_int()) {
            code = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*value, 0, 0xFFFFFFFF));
        } else if (const cos::Name* name = element.as_name()) {
            if (auto text = glyph_name_text(name_text(*name))) {
                map.encoding_map[code] = std::move(*text);
            } else {
                // Without text for the new name the base encoding's entry must go, or the code
                // would keep the text of a glyph it no longer shows. The code still counts up.
                map.encoding_map.erase(code);
            }
            // Stays on the highest code instead of wrapping round to 0.
            if (code != 0xFFFFFFFFu) ++code;
        }
    }
}

// Uses emplace, which keeps an entry already present. Differences are applied later by assignment
// and therefore win.
void add_glyph_names(const GlyphNameTable& names, ToUnicodeMap& map) {
    for (std::uint32_t code = 0; code < names.size(); ++code) {
        if (names[code].empty()) continue;
        if (auto text = glyph_name_text(names[code]))
            map.encoding_map.emplace(code, std::move(*text));
    }
}

void add_base_encoding(BaseEncoding base, ToUnicodeMap& map) {
    const EncodingTable& table = base_encoding_table(base);
    for (std::uint32_t code = 0; code < 256; ++code) {
        if (is_character(table[code])) {
            std::string text;
            base::append_utf8(text, table[code]);
            map.encoding_map.emplace(code, std::move(text));
        }
    }
}

// Puts the base encoding in first and the Differences on top. Any other encoding name leaves the
// default base in place.
void fill_encoding_map(const cos::Document& document, const cos::Dictionary& dict,
                       ToUnicodeMap& map) {
    // A plain value and a flag: GCC 12 loses track of an optional enum here.
    const std::optional<BaseEncoding> default_base = default_base_encoding(dict);
    bool has_base = default_base.has_value();
    BaseEncoding base = default_base.value_or(BaseEncoding::Standard);
    const FetchedObject encoding = fetch_entry(document, dict, "Encoding");
    const cos::Dictionary* encoding_dict = encoding->as_dict();
    std::optional<std::string_view> name;
    if (const cos::Name* n = encoding->as_name()) {
        // A view into the object that encoding keeps alive until the function returns.
        name = n->bytes;
    } else if (encoding_dict) {
        name = cos::dict_get_name(*encoding_dict, "BaseEncoding");
    }
    if (name == "WinAnsiEncoding") {
        base = BaseEncoding::WinAnsi;
        has_base = true;
    } else if (name == "StandardEncoding") {
        base = BaseEncoding::Standard;
        has_base = true;
    } else if (name == "MacRomanEncoding") {
        base = BaseEncoding::MacRoman;
        has_base = true;
    } else if (name == "MacExpertEncoding") {
        // Drops even the default base, so only Differences can give text here.
        has_base = false;
    }
    const std::string_view subtype = cos::dict_get_name(dict, "Subtype").value_or("");
    const bool type1 = subtype == "Type1" || subtype == "MMType1";
    // Without a named base, an embedded Type1 program's own encoding is the
    // base; StandardEncoding stands in only when there is none.
    const std::optional<GlyphNameTable> builtin =
        !name && type1 && has_base ? embedded_builtin_encoding(document, dict) : std::nullopt;
    if (builtin) {
        add_glyph_names(*builtin, map);
    } else if (has_base) {
        add_base_encoding(base, map);
    }
    if (!encoding_dict) return;
    // The holder of the encoding goes along because Differences may be written directly inside it.
    const FetchedObject differences =
        fetch_entry(document, *encoding_dict, "Differences", encoding.holder());
    if (const cos::Array* array = differences->as_array()) apply_differences(*array, map);
}

// Without one fixed length the last range decides: a one-byte range followed by a two-byte one
// gives 2. No ranges at all give 1.
std::uint64_t code_length_of(const CodeSpace& space) {
    if (const auto fixed = fixed_code_length(space)) return *fixed;
    return space.ranges.empty() ? 1 : space.ranges.back().length;
}

void build_char_codes(PdfFont& font) {
    // Loading for writing runs this a second time, so codes from the first run must not remain.
    font.char_codes.clear();
    auto offer = [&](std::uint32_t code, std::string_view text) {
        // Text of several characters, such as a ligature's, cannot be looked up by one character
        // and is passed over.
        const auto c = single_char(text);
        if (c && code_encodes_char(font, code, *c)) insert_lowest_code(font.char_codes, *c, code);
    };
    for (const auto& [code, entry] : font.to_unicode.chars) offer(code, entry.text);
    for (const auto& [code, text] : font.to_unicode.encoding_map) offer(code, text);
}

// The range 0x0900 to 0x0D7F spans the Unicode blocks from Devanagari to Malayalam.
bool has_indic_char(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // Moves pos forward itself, which is why the loop has no step of its own.
        const char32_t c = base::next_code_point(text, pos);
        if (c >= 0x0900 && c <= 0x0D7F) return true;
    }
    return false;
}

// The family name alone is not enough: the text map must also yield at least one Indic character.
bool is_legacy_indic(std::string_view name, const ToUnicodeMap& map) {
    // The tag has to go before the prefix tests: ABCDEF+APS-X becomes aps-x.
    if (starts_with_tag(name)) name.remove_prefix(7);
    const std::string family = ascii_lower(name);
    const bool legacy_family = contains_any(family, {"kruti", "devlys", "chanakya", "shusha",
                                                     "shivaji", "walkman", "akruti"}) ||
                               family.starts_with("aps-") || family.starts_with("dv-");
    if (!legacy_family) return false;
    for (const auto& [code, entry] : map.chars) {
        if (has_indic_char(entry.text)) return true;
    }
    for (const auto& [code, text] : map.encoding_map) {
        if (has_indic_char(text)) return true;
    }
    for (const UnicodeRange& range : map.ranges) {
        // Single UTF-16 units can be compared directly, as the whole range lies below the
        // surrogates.
        if (std::ranges::any_of(range.destination,
                                [](std::uint16_t u) { return u >= 0x0900 && u <= 0x0D7F; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string pdf_font_base_name(const cos::Document& document, const cos::Dictionary& dict) {
    return font_name(document, dict);
}

// Asks for a name after the tag: ABCDEF+ is not a subset, ABCDEF+A is.
bool has_subset_tag(std::string_view name) { return name.size() >= 8 && starts_with_tag(name); }

PdfFont load_pdf_font(const cos::Document& document, const cos::Dictionary& dict) {
    PdfFont font = read_font_dict(document, dict);
    const std::string name = font_name(document, dict);
    font.subset = has_subset_tag(name);
    apply_style_words(name, font);
    font.base_font = name;
    // Reads the subset flag set just above; simple fonts get their glyph set only when loaded for
    // writing.
    if (font.composite && font.subset) font.glyph_set = composite_glyph_set(document, dict);
    font.code_length = code_length_of(font.code_space);

    ToUnicodeMap map;
    // The codes of a composite font do not go through the 256-entry encodings, so its text comes
    // from ToUnicode alone.
    if (!font.composite) fill_encoding_map(document, dict, map);
    if (const auto data = decode_stream_object(*fetch_entry(document, dict, "ToUnicode"),
                                               kToUnicodeDecodeLimit)) {
        parse_tounicode(map, *data);
    }
    font.to_unicode = std::move(map);

    // Set only when the dictionary has no widths, so the widths of an embedded program replace
    // none that were given.
    if (font.standard_font) {
        if (auto descriptor = resolve_dictionary(document, cos::dict_get(dict, "FontDescriptor"))) {
            if (auto widths =
                    embedded_program_widths(document, *descriptor, font.to_unicode, font.subset)) {
                font.widths = std::move(*widths);
                // The new widths count from code 0, so a FirstChar from the dictionary would shift
                // them.
                font.first_char = 0;
            }
        }
    }
    // Has to wait until to_unicode is in the font, because it reads the maps from there.
    build_char_codes(font);
    font.legacy_indic = is_legacy_indic(name, font.to_unicode);
    return font;
}

PdfFont load_pdf_font_for_writing(const cos::Document& document, const cos::Dictionary& dict) {
    PdfFont font = load_pdf_font(document, dict);
    if (font.composite) return font;
    font.glyph_set = simple_subset_drawn_codes(document, dict, font);
    // The first reverse map was built before this glyph set existed. code_encodes_char receives
    // the whole font, so building again lets the set count; an empty set changes nothing.
    if (!font.glyph_set.empty()) build_char_codes(font);
    return font;
}

}  // namespace ts::fonts
