/*
 * Turns a glyph name into the UTF-8 text it stands for. The name loses everything from its first
 * dot, is split at underscores, and each component is appended to one string by looking it up in a
 * sorted table and then trying the two hexadecimal forms. A single component that cannot be
 * resolved makes the whole name fail, so callers never see partial text. There is no mutable
 * shared state, as the table is constexpr.
 */
#include "fonts/glyph_names.hpp"

#include <algorithm>
#include <array>

#include "base/utf8.hpp"

namespace ts::fonts {

namespace {

struct GlyphName {
    std::string_view name;
    char32_t value;
};

// Sorted by the bytes of the name, for binary search.
// clang-format off
constexpr std::array<GlyphName, 234> kGlyphNames = {{
    {"A", 0x0041}, {"AE", 0x00C6}, {"Aacute", 0x00C1}, {"Acircumflex", 0x00C2},
    {"Adieresis", 0x00C4}, {"Agrave", 0x00C0}, {"Aring", 0x00C5}, {"Atilde", 0x00C3},
    {"B", 0x0042}, {"C", 0x0043}, {"Ccedilla", 0x00C7}, {"D", 0x0044}, {"E", 0x0045},
    {"Eacute", 0x00C9}, {"Ecircumflex", 0x00CA}, {"Edieresis", 0x00CB}, {"Egrave", 0x00C8},
    {"Eth", 0x00D0}, {"Euro", 0x20AC}, {"F", 0x0046}, {"G", 0x0047}, {"H", 0x0048}, {"I", 0x0049},
    {"Iacute", 0x00CD}, {"Icircumflex", 0x00CE}, {"Idieresis", 0x00CF}, {"Igrave", 0x00CC},
    {"J", 0x004A}, {"K", 0x004B}, {"L", 0x004C}, {"Lslash", 0x0141}, {"M", 0x004D}, {"N", 0x004E},
    {"Ntilde", 0x00D1}, {"O", 0x004F}, {"OE", 0x0152}, {"Oacute", 0x00D3}, {"Ocircumflex", 0x00D4},
    {"Odieresis", 0x00D6}, {"Ograve", 0x00D2}, {"Oslash", 0x00D8}, {"Otilde", 0x00D5},
    {"P", 0x0050}, {"Q", 0x0051}, {"R", 0x0052}, {"S", 0x0053}, {"Scaron", 0x0160}, {"T", 0x0054},
    {"Thorn", 0x00DE}, {"U", 0x0055}, {"Uacute", 0x00DA}, {"Ucircumflex", 0x00DB},
    {"Udieresis", 0x00DC}, {"Ugrave", 0x00D9}, {"V", 0x0056}, {"W", 0x0057}, {"X", 0x0058},
    {"Y", 0x0059}, {"Yacute", 0x00DD}, {"Ydieresis", 0x0178}, {"Z", 0x005A}, {"Zcaron", 0x017D},
    {"a", 0x0061}, {"aacute", 0x00E1}, {"acircumflex", 0x00E2}, {"acute", 0x00B4},
    {"adieresis", 0x00E4}, {"ae", 0x00E6}, {"agrave", 0x00E0}, {"ampersand", 0x0026},
    {"aring", 0x00E5}, {"asciicircum", 0x005E}, {"asciitilde", 0x007E}, {"asterisk", 0x002A},
    {"at", 0x0040}, {"atilde", 0x00E3}, {"b", 0x0062}, {"backslash", 0x005C}, {"bar", 0x007C},
    {"braceleft", 0x007B}, {"braceright", 0x007D}, {"bracketleft", 0x005B},
    {"bracketright", 0x005D}, {"breve", 0x02D8}, {"brokenbar", 0x00A6}, {"bullet", 0x2022},
    {"c", 0x0063}, {"caron", 0x02C7}, {"ccedilla", 0x00E7}, {"cedilla", 0x00B8}, {"cent", 0x00A2},
    {"circumflex", 0x02C6}, {"colon", 0x003A}, {"comma", 0x002C}, {"copyright", 0x00A9},
    {"currency", 0x00A4}, {"d", 0x0064}, {"dagger", 0x2020}, {"daggerdbl", 0x2021},
    {"degree", 0x00B0}, {"dieresis", 0x00A8}, {"divide", 0x00F7}, {"dollar", 0x0024},
    {"dotaccent", 0x02D9}, {"dotlessi", 0x0131}, {"e", 0x0065}, {"eacute", 0x00E9},
    {"ecircumflex", 0x00EA}, {"edieresis", 0x00EB}, {"egrave", 0x00E8}, {"eight", 0x0038},
    {"ellipsis", 0x2026}, {"emdash", 0x2014}, {"endash", 0x2013}, {"equal", 0x003D},
    {"eth", 0x00F0}, {"exclam", 0x0021}, {"exclamdown", 0x00A1}, {"f", 0x0066}, {"ff", 0xFB00},
    {"ffi", 0xFB03}, {"ffl", 0xFB04}, {"fi", 0xFB01},
    {"five", 0x0035}, {"fl", 0xFB02}, {"florin", 0x0192}, {"four", 0x0034}, {"fraction", 0x2044},
    {"g", 0x0067}, {"germandbls", 0x00DF}, {"grave", 0x0060}, {"greater", 0x003E},
    {"guillemotleft", 0x00AB}, {"guillemotright", 0x00BB}, {"guilsinglleft", 0x2039},
    {"guilsinglright", 0x203A}, {"h", 0x0068}, {"hungarumlaut", 0x02DD}, {"hyphen", 0x002D},
    {"i", 0x0069}, {"iacute", 0x00ED}, {"icircumflex", 0x00EE}, {"idieresis", 0x00EF},
    {"igrave", 0x00EC}, {"j", 0x006A}, {"k", 0x006B}, {"l", 0x006C}, {"less", 0x003C},
    {"logicalnot", 0x00AC}, {"lslash", 0x0142}, {"m", 0x006D}, {"macron", 0x00AF},
    {"minus", 0x2212}, {"mu", 0x00B5}, {"multiply", 0x00D7}, {"n", 0x006E}, {"nbspace", 0x00A0},
    {"nine", 0x0039}, {"ntilde", 0x00F1}, {"numbersign", 0x0023}, {"o", 0x006F},
    {"oacute", 0x00F3}, {"ocircumflex", 0x00F4}, {"odieresis", 0x00F6}, {"oe", 0x0153},
    {"ogonek", 0x02DB}, {"ograve", 0x00F2}, {"one", 0x0031}, {"onehalf", 0x00BD},
    {"onequarter", 0x00BC}, {"onesuperior", 0x00B9}, {"ordfeminine", 0x00AA},
    {"ordmasculine", 0x00BA}, {"oslash", 0x00F8}, {"otilde", 0x00F5}, {"p", 0x0070},
    {"paragraph", 0x00B6}, {"parenleft", 0x0028}, {"parenright", 0x0029}, {"percent", 0x0025},
    {"period", 0x002E}, {"periodcentered", 0x00B7}, {"perthousand", 0x2030}, {"plus", 0x002B},
    {"plusminus", 0x00B1}, {"q", 0x0071}, {"question", 0x003F}, {"questiondown", 0x00BF},
    {"quotedbl", 0x0022}, {"quotedblbase", 0x201E}, {"quotedblleft", 0x201C},
    {"quotedblright", 0x201D}, {"quoteleft", 0x2018}, {"quoteright", 0x2019},
    {"quotesinglbase", 0x201A}, {"quotesingle", 0x0027}, {"r", 0x0072}, {"registered", 0x00AE},
    {"ring", 0x02DA}, {"s", 0x0073}, {"scaron", 0x0161}, {"section", 0x00A7},
    {"semicolon", 0x003B}, {"seven", 0x0037}, {"sfthyphen", 0x00AD}, {"six", 0x0036},
    {"slash", 0x002F}, {"space", 0x0020}, {"sterling", 0x00A3}, {"t", 0x0074}, {"thorn", 0x00FE},
    {"three", 0x0033}, {"threequarters", 0x00BE}, {"threesuperior", 0x00B3}, {"tilde", 0x02DC},
    {"trademark", 0x2122}, {"two", 0x0032}, {"twosuperior", 0x00B2}, {"u", 0x0075},
    {"uacute", 0x00FA}, {"ucircumflex", 0x00FB}, {"udieresis", 0x00FC}, {"ugrave", 0x00F9},
    {"underscore", 0x005F}, {"v", 0x0076}, {"w", 0x0077}, {"x", 0x0078}, {"y", 0x0079},
    {"yacute", 0x00FD}, {"ydieresis", 0x00FF}, {"yen", 0x00A5}, {"z", 0x007A}, {"zcaron", 0x017E},
    {"zero", 0x0030},
}};
// clang-format on
static_assert(std::is_sorted(kGlyphNames.begin(), kGlyphNames.end(),
                             [](const GlyphName& a, const GlyphName& b) {
                                 // Names compare as unsigned bytes, so upper case sorts before
                                 // lower case: "Zcaron" comes before "a". A new entry in the wrong
                                 // place stops the build here, because the binary search could
                                 // otherwise miss names that are in the table.
                                 return a.name < b.name;
                             }));

// Accepts both letter cases. Empty input yields 0 and more than 8 digits would wrap the 32-bit
// value, so callers check the length first; they pass 4 to 6 digits.
std::optional<std::uint32_t> hex_digits_value(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) {
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        if (v < 0) return std::nullopt;
        // Each digit shifts the earlier ones up by four bits: "0041" goes 0, 0, 4, 65.
        value = value * 16 + static_cast<std::uint32_t>(v);
    }
    return value;
}

// Surrogates are excluded because they are not characters by themselves and have no valid UTF-8
// encoding.
bool is_scalar_value(std::uint32_t v) { return v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF); }

// Appends the text of one component to out. On false, out may already hold part of it:
// "uni0041D800" appends "A" before the second group is refused. The caller therefore has to
// discard the string on failure.
bool append_component(std::string_view component, std::string& out) {
    const auto found =
        std::lower_bound(kGlyphNames.begin(), kGlyphNames.end(), component,
                         [](const GlyphName& g, std::string_view n) { return g.name < n; });
    // The search gives the first entry not below the component, which need not be equal: "foo"
    // lands on "four". The table also has to come before the hexadecimal forms, since "uacute" has
    // a length the "u" form accepts and would fail there at its second "u".
    if (found != kGlyphNames.end() && found->name == component) {
        base::append_utf8(out, found->value);
        return true;
    }
    if (component.starts_with("uni")) {
        const std::string_view digits = component.substr(3);
        // A bare "uni" has zero digits, which is divisible by 4, so without the empty check it
        // would succeed with no text.
        if (digits.empty() || digits.size() % 4 != 0) return false;
        // Every group of four digits is a character of its own: "uni00410042" gives "AB". Two
        // surrogate groups are not combined into one character; the first already fails.
        for (std::size_t i = 0; i < digits.size(); i += 4) {
            const auto v = hex_digits_value(digits.substr(i, 4));
            if (!v || !is_scalar_value(*v)) return false;
            base::append_utf8(out, *v);
        }
        return true;
    }
    // The length limits allow 4 to 6 digits after the "u", so "u041" and "u00000041" are both
    // refused. "u110000" passes the length test but fails the range test below.
    if (component.size() >= 5 && component.size() <= 7 && component.front() == 'u') {
        const auto v = hex_digits_value(component.substr(1));
        if (!v || !is_scalar_value(*v)) return false;
        base::append_utf8(out, *v);
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> glyph_name_text(std::string_view name) {
    // Without a dot, find returns npos and the whole name is kept. ".notdef" leaves an empty base
    // and so has no text, while "a.sc" leaves "a".
    const std::string_view base_name = name.substr(0, name.find('.'));
    if (base_name.empty()) return std::nullopt;
    std::string text;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = base_name.find('_', begin);
        const std::string_view component = base_name.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        // Empty components reject "_a", "a__b" and "a_". In the last case begin equals the length
        // of the base name, for which substr still returns an empty view instead of throwing.
        if (component.empty() || !append_component(component, text)) return std::nullopt;
        // No further underscore means this was the last component. "f_f_i" passes here on its
        // third round, with "ffi" as three separate letters, whereas the single name "ffi" gives
        // the ligature U+FB03.
        if (end == std::string_view::npos) return text;
        begin = end + 1;
    }
}

}  // namespace ts::fonts
