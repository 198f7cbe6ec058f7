#pragma once
// What the font layer knows about one font resource of a page: how string
// bytes split into codes, each code's CID and width, its text, the code that
// writes a character, and the font's vertical metrics and style.
//
// A PdfFont is plain data: it keeps no reference to the document it was read
// from and may be copied and handed to other threads freely.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "fonts/range_index.hpp"
#include "fonts/standard_fonts.hpp"
#include "fonts/tounicode.hpp"

namespace ts::fonts {

// One codespace range of an encoding CMap; `low` and `high` have `length`
// bytes each.
struct CodespaceRange {
    std::string low;
    std::string high;
    std::uint64_t length = 0;

    friend bool operator==(const CodespaceRange&, const CodespaceRange&) = default;
};

// How the bytes of a string split into codes.
struct CodeSpace {
    enum class Kind { OneByte, TwoBytes, Ranges };

    Kind kind = Kind::OneByte;
    // Ranges only: sorted by length, ranges of equal length in CMap order.
    std::vector<CodespaceRange> ranges;

    friend bool operator==(const CodeSpace&, const CodeSpace&) = default;
};

// The code length of a one- or two-byte code space; nullopt for Ranges,
// whose code length depends on the bytes.
std::optional<std::uint64_t> fixed_code_length(const CodeSpace& space);

// Codes first_code..last_code have CIDs first_cid, first_cid + 1, ...
struct CidRange {
    std::uint32_t first_code = 0;
    std::uint32_t last_code = 0;
    std::uint32_t first_cid = 0;

    friend bool operator==(const CidRange&, const CidRange&) = default;
};

// One "first last width" entry of a W array.
struct WidthRange {
    std::uint32_t first_cid = 0;
    std::uint32_t last_cid = 0;
    double width = 0;

    friend bool operator==(const WidthRange&, const WidthRange&) = default;
};

// Bit c of word c / 64 is set for each member.
using CidBitSet = std::vector<std::uint64_t>;

bool bit_set_contains(const CidBitSet& set, std::uint32_t cid);
void bit_set_insert(CidBitSet& set, std::uint32_t cid);

// Lookup tables over `cid_ranges` and `width_ranges` that find the first
// list entry holding a value in logarithmic time. Built by index_font_ranges;
// lookups check that the lists still have the sizes the tables were built
// for and scan the lists otherwise.
struct FontRangeIndex {
    RangeIndex cid_ranges;
    RangeIndex width_ranges;
};

struct PdfFont {
    std::string base_font = "Helvetica";
    bool composite = false;
    bool subset = false;
    bool bold = false;
    bool italic = false;
    bool legacy_indic = false;
    CodeSpace code_space;
    std::uint64_t code_length = 1;
    std::vector<CidRange> cid_ranges;  // empty: CID = code
    std::uint32_t first_char = 0;
    std::vector<double> widths;  // simple fonts: width of code first_char + i
    std::vector<WidthRange> width_ranges;
    std::unordered_map<std::uint32_t, double> cid_widths;
    double default_width = 500;
    bool has_default_width = false;
    double scale = 0.001;  // glyph space to text space
    double ascent = 0.9;
    double descent = -0.25;
    std::optional<StandardFont> standard_font = StandardFont::Helvetica;
    ToUnicodeMap to_unicode;
    // For a character, the lowest code that writes it.
    std::unordered_map<char32_t, std::uint32_t> char_codes;
    // CIDs with outline data in the embedded TrueType program of a composite
    // subset font; for a simple subset font loaded for writing, the codes
    // whose glyphs have outlines; empty otherwise.
    CidBitSet glyph_set;

    std::shared_ptr<const FontRangeIndex> range_index;
};

// The font used when a font resource cannot be resolved at all: Helvetica
// with the ASCII codes 32 to 126 as their own characters.
PdfFont fallback_helvetica_font();

// Rebuilds `range_index`; call it after changing cid_ranges or width_ranges.
void index_font_ranges(PdfFont& font);

// Stores the code for the character unless a lower code is already there, so
// the map never depends on the order candidates are met in.
void insert_lowest_code(std::unordered_map<char32_t, std::uint32_t>& map, char32_t c,
                        std::uint32_t code);

}  // namespace ts::fonts
