/*
 * Takes the embedded program out of a PDF font and, when its own `cmap` gives no Unicode access,
 * writes a new one. The loader finds the descriptor and hands each decoded program to
 * editable_program, which returns it as it is or collects character and glyph pairs from the
 * one-byte codes and passes them to replace_cmap_table. That function appends the new table and
 * repairs the directory and checksum. The result is opened again before it is handed out, and a
 * failure at any step gives nothing for that program.
 */
#include "fonts/editing_font.hpp"

#include <map>

#include "fonts/char_codes.hpp"
#include "fonts/char_map.hpp"
#include "fonts/cmap_subtables.hpp"
#include "fonts/font_dict_values.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/program_cache.hpp"

namespace ts::fonts {

namespace {

constexpr std::size_t kMaxMapEntries = 65536;
constexpr std::size_t kMaxTables = 256;
// The total that the 32-bit words of the finished program must reach; head's adjustment field
// makes up the difference.
constexpr std::uint32_t kChecksumMagic = 0xB1B0AFBA;

using Program = std::vector<std::uint8_t>;

void put_u16(Program& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
void put_u32(Program& out, std::uint32_t value) {
    put_u16(out, value >> 16);
    put_u16(out, value & 0xFFFF);
}
// Overwrites four existing bytes, so the caller must make sure that `at` + 4 is within the
// program.
void set_u32(Program& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The wrapping sum of big-endian 32-bit words, a short last word padded with
// zeros.
std::uint32_t sfnt_checksum(std::span<const std::uint8_t> bytes) {
    // The bytes 00 00 00 01 02 give 0x00000001 + 0x02000000 = 0x02000001. Unsigned overflow is
    // part of the sum.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            word = (word << 8) | (i + j < bytes.size() ? bytes[i + j] : 0);
        }
        sum += word;
    }
    return sum;
}

// Groups are written in the order of `map`, and format 12 needs them ascending by character, so
// the caller has to supply them sorted and without duplicates.
Program format12_cmap(const std::vector<std::pair<char32_t, std::uint32_t>>& map) {
    const auto n = static_cast<std::uint32_t>(map.size());
    Program table;
    table.reserve(28 + 12 * map.size());
    put_u16(table, 0);   // version
    put_u16(table, 1);   // one encoding record
    put_u16(table, 3);   // Windows
    put_u16(table, 10);  // full Unicode repertoire
    // Offset of the subtable: a 4-byte header plus one 8-byte record.
    put_u32(table, 12);
    put_u16(table, 12);  // format
    put_u16(table, 0);
    // The length covers the subtable alone, without the 12 bytes before it: two characters give 40
    // here and 52 for the whole table.
    put_u32(table, 16 + 12 * n);
    put_u32(table, 0);  // language
    put_u32(table, n);
    for (const auto& [c, glyph] : map) {
        // Start and end of the group are the same character, so neighbouring characters need not
        // have neighbouring glyphs.
        put_u32(table, c);
        put_u32(table, c);
        put_u32(table, glyph);
    }
    return table;
}

// The program's own character map maps some character to a glyph.
bool has_any_mapping(FontProgram program) {
    const auto map = CharMap::open(program);
    bool any = false;
    if (map) {
        map->for_each_mapping([&](char32_t, std::uint32_t) {
            any = true;
            return false;
        });
    }
    return any;
}

// The record test and the mapping test are both needed: a Unicode subtable may be present and
// still map nothing, and such a program has to go on to the rebuild.
bool own_map_reaches_glyphs(FontProgram program) {
    const auto cmap = SfntTables(program).data(sfnt_tag("cmap"));
    return cmap && cmap->size() >= kMinCmapLength && has_unicode_subtable(*cmap) &&
           has_any_mapping(program);
}

// Character to glyph for the one-byte codes of a simple font, lowest code
// first when several show the same character.
std::vector<std::pair<char32_t, std::uint32_t>> code_glyph_map(const PdfFont& font,
                                                               const CmapSubtables& cmap) {
    // The ordered map yields the ascending, unique characters that format12_cmap needs.
    std::map<char32_t, std::uint32_t> map;
    for (std::uint32_t code = 0; code < 256; ++code) {
        const auto text = tounicode_lookup(font.to_unicode, code);
        const auto c = text ? single_char(*text) : std::nullopt;
        if (!c) continue;
        std::uint32_t glyph = cmap.glyph(code);
        // Symbol subtables often hold byte codes in the private range at 0xF000, so code 0x41 is
        // tried again as 0xF041.
        if (glyph == 0) glyph = cmap.glyph(0xF000 + code);
        // Codes ascend and try_emplace keeps the first entry, so if 0x41 and 0x42 both show A, the
        // glyph of 0x41 stays. A code without a glyph claims nothing, which leaves the character
        // to a later code.
        if (glyph != 0) map.try_emplace(*c, glyph);
    }
    return {map.begin(), map.end()};
}

bool opens_with_mappings(FontProgram program) {
    return !sfnt_header_problem(program) && FreetypeFace::open(program) && has_any_mapping(program);
}

std::optional<Program> editable_program(const cos::Document& document,
                                        const cos::Dictionary& font_dict, Program data) {
    {
        // The inner scope closes the face before `data` is returned or moved on to be resized.
        const auto face = FreetypeFace::open(data);
        if (!face || face->units_per_em() == 0) return std::nullopt;
    }
    if (own_map_reaches_glyphs(data)) return data;
    const auto cmap = SfntTables(data).data(sfnt_tag("cmap"));
    if (!cmap || cmap->size() < kMinCmapLength) return std::nullopt;
    const PdfFont font = load_pdf_font(document, font_dict);
    if (font.composite) return std::nullopt;
    // `cmap` is a view into `data`, so the pairs must be complete before the next statement moves
    // the program away. An empty result is refused by replace_cmap_table.
    const auto map = code_glyph_map(font, CmapSubtables(*cmap));
    auto rebuilt = replace_cmap_table(std::move(data), map);
    if (!rebuilt || !opens_with_mappings(*rebuilt)) return std::nullopt;
    return rebuilt;
}

}  // namespace

// Works on its own copy of the program, so a refusal halfway leaves no half-edited font with the
// caller.
std::optional<Program> replace_cmap_table(
    Program program, const std::vector<std::pair<char32_t, std::uint32_t>>& map) {
    if (map.empty() || map.size() > kMaxMapEntries || program.size() < 6) return std::nullopt;
    const std::size_t tables = read_u16(program, 4);
    // Once the whole directory is known to fit, the loop can read any record without further
    // checks; ten tables need 12 + 160 = 172 bytes.
    if (tables < 1 || tables > kMaxTables || 12 + 16 * tables > program.size()) return std::nullopt;
    std::optional<std::size_t> cmap_record;
    std::optional<std::size_t> head_offset;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        const std::uint32_t tag = read_u32(program, record);
        if (tag == sfnt_tag("cmap") && !cmap_record) cmap_record = record;
        if (tag == sfnt_tag("head") && !head_offset) head_offset = read_u32(program, record + 8);
    }
    if (!cmap_record) return std::nullopt;

    const Program table = format12_cmap(map);
    // Rounds up to a multiple of four, 1001 to 1004, so that the new table starts on a word
    // boundary.
    program.resize((program.size() + 3) & ~std::size_t{3}, 0);
    if (program.size() >= (std::uint64_t{1} << 32)) return std::nullopt;
    // The record holds checksum, offset and length after its tag. They are set before the insert,
    // while program.size() is still the start of the new table. The old table's bytes stay but the
    // record no longer points at them.
    set_u32(program, *cmap_record + 4, sfnt_checksum(table));
    set_u32(program, *cmap_record + 8, static_cast<std::uint32_t>(program.size()));
    set_u32(program, *cmap_record + 12, static_cast<std::uint32_t>(table.size()));
    program.insert(program.end(), table.begin(), table.end());

    if (head_offset) {
        // The offset comes straight from the file; in 64 bits, 0xFFFFFFFF + 8 cannot wrap round to
        // a small position that would pass the check.
        const std::uint64_t field = std::uint64_t{*head_offset} + 8;
        if (field + 4 > program.size()) return std::nullopt;
        // The field has to count as zero in the sum, and the sum has to come after all other
        // edits, since any later change would make the adjustment stale.
        set_u32(program, field, 0);
        set_u32(program, field, kChecksumMagic - sfnt_checksum(program));
    }
    return program;
}

std::optional<Program> load_embedded_font_for_editing(const cos::Document& document,
                                                      const cos::Dictionary& font_dict) {
    const auto descendant = descendant_font(document, font_dict);
    // A composite font keeps its descriptor on the descendant, a simple font on its own
    // dictionary.
    const auto descriptor =
        descendant ? descendant->dictionary(document, "FontDescriptor")
                   : resolve_dictionary(document, cos::dict_get(font_dict, "FontDescriptor"));
    if (!descriptor) return std::nullopt;
    for (const char* key : {"FontFile2", "FontFile3"}) {
        const auto data = decode_font_program(descriptor->entry(document, key));
        if (!data) continue;
        // A program that decodes but cannot be made editable does not end the search; FontFile3
        // still gets its turn.
        if (auto program = editable_program(document, font_dict, Program(*data))) return program;
    }
    return std::nullopt;
}

}  // namespace ts::fonts
