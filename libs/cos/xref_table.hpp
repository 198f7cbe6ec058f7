#pragma once
// Classic cross-reference tables ("xref", subsections of fixed entries,
// "trailer"), read into the map form or kept in the lazy form.
#include <cstdint>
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

// A row in the usual form "oooooooooo ggggg t": ten digits, a space, five
// digits, a space and a one-byte type that no regular byte runs on from,
// decoded straight from the bytes at `p`; nothing for any other spelling.
struct UsualTableRow {
    std::uint64_t offset = 0;
    std::uint32_t generation = 0;
    std::uint8_t type = 0;
};
std::optional<UsualTableRow> usual_table_row(FileSpan file, std::size_t p);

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

// Both readers start with the lexer just after the keyword "xref".
PdfResult<SectionRead> read_table_into_map(FileSpan file, Lexer& lexer, std::uint64_t offset,
                                           XrefMapBuilder& section, EntryBudget& budget,
                                           std::vector<std::string>& warnings);
PdfResult<std::optional<LazySection>> read_table_lazy(FileSpan file, Lexer& lexer);

}  // namespace ts::cos
