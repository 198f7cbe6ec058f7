#pragma once
// Classic cross-reference tables ("xref", subsections of fixed entries,
// "trailer"), read into the map form or kept in the lazy form.
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/parser.hpp"
#include "cos/xref_section.hpp"

namespace ts::cos {

// "+"? digits, no larger than `max`; anything else (a sign alone, "-",
// another byte, overflow) is invalid.
std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view token, std::uint64_t max);

// The eight bytes at `p` as a 64-bit word, the first byte lowest.
inline std::uint64_t word_at(const std::uint8_t* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = std::byteswap(word);
    return word;
}

// A word of eight ASCII digits (first digit lowest) as one number, combined
// lane by lane: pairs, then fours, then all eight. False when a byte is not
// a digit.
inline bool eight_digits(std::uint64_t word, std::uint64_t& value) {
    // A byte is a digit when its high nibble is 3 and stays 3 after adding 6.
    constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
    const std::uint64_t nibbles =
        (word & kHighNibbles) | (((word + 0x0606060606060606) & kHighNibbles) >> 4);
    if (nibbles != 0x3333333333333333) return false;
    word -= 0x3030303030303030;
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
    value = (word * 10000 + (word >> 32)) & 0xFFFFFFFF;
    return true;
}

// A row in the usual form "oooooooooo ggggg t": ten digits, a space, five
// digits, a space and a one-byte type that no regular byte runs on from,
// decoded straight from the bytes at `p`; nothing for any other spelling.
struct UsualTableRow {
    std::uint64_t offset = 0;
    std::uint32_t generation = 0;
    std::uint8_t type = 0;
};
// Inline, as every cross-reference lookup of a table reads one.
inline std::optional<UsualTableRow> usual_table_row(FileSpan file, std::size_t p) {
    if (file.size() < p || file.size() - p < 18) return std::nullopt;
    const std::uint8_t* row = file.data() + p;
    if (row[10] != ' ' || row[16] != ' ' || !is_pdf_regular(row[17]) ||
        (p + 18 < file.size() && is_pdf_regular(row[18]))) {
        return std::nullopt;
    }
    // Bytes 8 to 15 read "oo ggggg": with the space taken as a 0 they are
    // eight digits, the offset's last two and then the generation.
    constexpr std::uint64_t kThirdByte = std::uint64_t{0xFF} << 16;
    const std::uint64_t tail = (word_at(row + 8) & ~kThirdByte) | (std::uint64_t{'0'} << 16);
    std::uint64_t head_digits = 0;
    std::uint64_t tail_digits = 0;
    if (!eight_digits(word_at(row), head_digits) || !eight_digits(tail, tail_digits)) {
        return std::nullopt;
    }
    UsualTableRow decoded;
    decoded.offset = head_digits * 100 + tail_digits / 1'000'000;
    decoded.generation = static_cast<std::uint32_t>(tail_digits % 1'000'000);
    decoded.type = row[17];
    return decoded;
}

// The entry a table row at `position` gives, however it is spelled; none
// for a row that names no object.
std::optional<XrefEntry> table_entry_at(FileSpan file, std::uint64_t position);

// The three tokens of one table entry, white space and comments skipped
// before each.
struct TableEntryTokens {
    std::string_view offset, generation, type;
};
TableEntryTokens read_table_entry_tokens(Lexer& lexer);

struct ParsedTableEntry {
    bool offset_parsed = false;
    std::uint64_t offset = 0;
    bool generation_parsed = false;
    std::uint32_t generation = 0;
    bool is_free = false;  // the type token is exactly "f"
};
ParsedTableEntry read_table_entry(Lexer& lexer);

// Some writers number a subsection from 1 although its first line is object
// 0's free entry; answers 0 for such a subsection and `first` otherwise.
std::uint32_t detect_zero_based_subsection(FileSpan file, std::size_t position,
                                           std::uint32_t first, std::uint32_t count);

// Both readers start with the lexer just after the keyword "xref"; the lazy
// one also gives each row's entry, as table_entry_at reads it, in reading
// order.
PdfResult<SectionRead> read_table_into_map(FileSpan file, Lexer& lexer, std::uint64_t offset,
                                           XrefMapBuilder& section, EntryBudget& budget,
                                           std::vector<std::string>& warnings);
PdfResult<std::optional<LazySection>> read_table_lazy(FileSpan file, Lexer& lexer);

}  // namespace ts::cos
