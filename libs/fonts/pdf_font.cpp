/*
 * Small helpers that build and query the plain data of a PdfFont: CID bit sets, code lengths, the
 * fallback font, the range index and the character-to-code map.
 */
#include "fonts/pdf_font.hpp"

namespace ts::fonts {

bool bit_set_contains(const CidBitSet& set, std::uint32_t cid) {
    const std::size_t word = cid / 64;
    // CID 130 is bit 2 of word 2; a CID beyond the last word is simply absent.
    return word < set.size() && ((set[word] >> (cid % 64)) & 1) != 0;
}

void bit_set_insert(CidBitSet& set, std::uint32_t cid) {
    const std::size_t word = cid / 64;
    if (word >= set.size()) set.resize(word + 1, 0);
    // The 64-bit one is needed because the shift reaches 63.
    set[word] |= std::uint64_t{1} << (cid % 64);
}

std::optional<std::uint64_t> fixed_code_length(const CodeSpace& space) {
    switch (space.kind) {
        case CodeSpace::Kind::OneByte:
            return 1;
        case CodeSpace::Kind::TwoBytes:
            return 2;
        case CodeSpace::Kind::Ranges:
            break;
    }
    return std::nullopt;
}

PdfFont fallback_helvetica_font() {
    PdfFont font;
    for (std::uint32_t code = 32; code <= 126; ++code) {
        // Fields not set here keep the defaults of PdfFont, which describe one-byte Helvetica.
        font.to_unicode.encoding_map.emplace(code, std::string(1, static_cast<char>(code)));
        font.char_codes.emplace(static_cast<char32_t>(code), code);
    }
    return font;
}

void index_font_ranges(PdfFont& font) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cids;
    cids.reserve(font.cid_ranges.size());
    for (const CidRange& r : font.cid_ranges) cids.emplace_back(r.first_code, r.last_code);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> widths;
    widths.reserve(font.width_ranges.size());
    for (const WidthRange& r : font.width_ranges) widths.emplace_back(r.first_cid, r.last_cid);
    // Installs a new index instead of changing the old one, which copies of the font may still
    // share.
    font.range_index = std::make_shared<const FontRangeIndex>(
        FontRangeIndex{RangeIndex(cids), RangeIndex(widths)});
}

void insert_lowest_code(std::unordered_map<char32_t, std::uint32_t>& map, char32_t c,
                        std::uint32_t code) {
    auto [it, added] = map.try_emplace(c, code);
    // If U+0020 is met at code 160 and then at 32, 32 replaces 160; in the other order 32 stays.
    if (!added && code < it->second) it->second = code;
}

}  // namespace ts::fonts
