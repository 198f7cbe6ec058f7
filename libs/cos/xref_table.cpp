#include "cos/xref_table.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ts::cos {

std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view token, std::uint64_t max) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    // Nineteen digits cannot overflow 64 bits, so only longer tokens need
    // checking digit by digit.
    constexpr std::size_t kSafeDigits = 19;
    const std::uint64_t tenth = max / 10;
    std::uint64_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        if (token.size() > kSafeDigits &&
            (value > tenth || (value == tenth && digit > max % 10))) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (value > max) return std::nullopt;
    return value;
}

namespace {

// The entry a usual row gives: none for an in-use row at offset 0 or a type
// other than "n" and "f".
std::optional<XrefEntry> usual_row_entry(const UsualTableRow& row) {
    const auto generation =
        static_cast<std::uint16_t>(std::min<std::uint32_t>(row.generation, 65535));
    if (row.type == 'f') return XrefEntry::free(generation);
    if (row.type == 'n' && row.offset != 0) return XrefEntry::in_use(row.offset, generation);
    return std::nullopt;
}

std::string_view view_at(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    return {reinterpret_cast<const char*>(bytes.data()) + at, count};
}

// The usual form "oooooooooo ggggg t", read without the general token loop.
bool read_usual_entry(Lexer& lexer, TableEntryTokens& tokens) {
    const auto bytes = lexer.bytes;
    const std::size_t p = lexer.pos;
    if (!usual_table_row(bytes, p)) return false;
    tokens.offset = view_at(bytes, p, 10);
    tokens.generation = view_at(bytes, p + 11, 5);
    tokens.type = view_at(bytes, p + 17, 1);
    lexer.pos = p + 18;
    return true;
}

}  // namespace

TableEntryTokens read_table_entry_tokens(Lexer& lexer) {
    TableEntryTokens tokens;
    skip_whitespace(lexer);
    if (read_usual_entry(lexer, tokens)) return tokens;
    tokens.offset = read_token(lexer);
    skip_whitespace(lexer);
    tokens.generation = read_token(lexer);
    skip_whitespace(lexer);
    tokens.type = read_token(lexer);
    return tokens;
}

ParsedTableEntry read_table_entry(Lexer& lexer) {
    TableEntryTokens tokens = read_table_entry_tokens(lexer);
    ParsedTableEntry entry;
    if (auto offset = parse_unsigned_decimal(tokens.offset, UINT64_MAX)) {
        entry.offset_parsed = true;
        entry.offset = *offset;
    }
    if (auto generation = parse_unsigned_decimal(tokens.generation, UINT32_MAX)) {
        entry.generation_parsed = true;
        entry.generation = static_cast<std::uint32_t>(*generation);
    }
    entry.is_free = tokens.type == "f";
    return entry;
}

std::optional<XrefEntry> table_entry_at(FileSpan file, std::uint64_t position) {
    if (position > file.size()) position = file.size();
    if (const std::optional<UsualTableRow> row =
            usual_table_row(file, static_cast<std::size_t>(position))) {
        return usual_row_entry(*row);
    }
    Lexer lexer{file, static_cast<std::size_t>(position)};
    TableEntryTokens tokens = read_table_entry_tokens(lexer);
    if (tokens.type.size() != 1) return std::nullopt;
    // A generation that is no number counts as 0, as the table's walk and
    // MuPDF read it: a row must name the same object whichever reads it.
    auto generation = static_cast<std::uint16_t>(std::min<std::uint64_t>(
        parse_unsigned_decimal(tokens.generation, 4294967295u).value_or(0), 65535));
    if (tokens.type == "f") return XrefEntry::free(generation);
    if (tokens.type == "n") {
        auto offset = parse_unsigned_decimal(tokens.offset, UINT64_MAX);
        if (offset && *offset != 0) return XrefEntry::in_use(*offset, generation);
    }
    return std::nullopt;
}

std::uint32_t detect_zero_based_subsection(FileSpan file, std::size_t position,
                                           std::uint32_t first, std::uint32_t count) {
    if (first != 1 || count < 2) return first;
    Lexer lexer{file, position};
    ParsedTableEntry zero = read_table_entry(lexer);
    if (!zero.offset_parsed || zero.offset != 0 || !zero.generation_parsed ||
        zero.generation != 65535 || !zero.is_free) {
        return first;
    }
    ParsedTableEntry one = read_table_entry(lexer);
    if (!one.offset_parsed || one.is_free || one.offset >= file.size()) return first;
    Lexer at_object{file, static_cast<std::size_t>(one.offset)};
    auto number = parse_object(at_object, 0);
    if (!number || !number->as_int() || *number->as_int() != 1) return first;
    auto generation = parse_object(at_object, 0);
    if (!generation || !generation->as_int()) return first;
    return expect_keyword(at_object, "obj") ? 0 : first;
}

namespace {

enum class EntryType { InUse, Free };

// One entry as a table reader is told about it. Each visitor call answers
// false to stop reading (the reader then explains why).
struct ParsedEntry {
    std::uint32_t number = 0;
    std::size_t start = 0;
    EntryType type = EntryType::Free;
    std::uint64_t offset = 0;  // InUse
    std::uint16_t generation = 0;  // clamped; 0 when it does not read as a number
    bool usual = false;  // spelled in the usual form
};

std::uint16_t clamped_generation(std::uint64_t value) {
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(value, 65535));
}

// The entry at the lexer into `entry` (all but its number): the usual form
// decoded at once, any other spelling read token by token. False for an
// entry that is neither in use with an offset nor free.
bool read_walked_entry(Lexer& lexer, ParsedEntry& entry) {
    skip_whitespace(lexer);
    entry.start = lexer.pos;
    std::optional<std::uint64_t> offset;
    std::string_view type;
    const std::optional<UsualTableRow> row = usual_table_row(lexer.bytes, lexer.pos);
    entry.usual = row.has_value();
    if (row) {
        lexer.pos += 18;
        offset = row->offset;
        entry.generation = clamped_generation(row->generation);
        type = std::string_view(reinterpret_cast<const char*>(&row->type), 1);
    } else {
        TableEntryTokens tokens = read_table_entry_tokens(lexer);
        offset = parse_unsigned_decimal(tokens.offset, UINT64_MAX);
        entry.generation =
            clamped_generation(parse_unsigned_decimal(tokens.generation, UINT32_MAX).value_or(0));
        type = tokens.type;
    }
    if (type == "n" && offset) {
        entry.type = EntryType::InUse;
        entry.offset = *offset;
        return true;
    }
    entry.type = EntryType::Free;
    return type == "f";
}

PdfResult<Dictionary> read_trailer(Lexer& lexer) {
    auto value = parse_object(lexer, 0);
    if (!value) return std::unexpected(std::move(value.error()));
    if (auto* dict = value->as_dict()) return std::move(*dict);
    if (auto* stream = value->as_stream()) return std::move(stream->dict);
    return std::unexpected(PdfError::syntax("trailer is not a dictionary", lexer.pos));
}

// Walks a table from just after "xref" up to its trailer. Returns the
// trailer, or nothing when the visitor stopped the walk.
template <class Visitor>
PdfResult<std::optional<Dictionary>> walk_table(FileSpan file, Lexer& lexer, Visitor& visitor) {
    for (;;) {
        if (expect_keyword(lexer, "trailer")) {
            auto trailer = read_trailer(lexer);
            if (!trailer) return std::unexpected(std::move(trailer.error()));
            return std::optional<Dictionary>(std::move(*trailer));
        }
        auto first_value = parse_object(lexer, 0);
        auto count_value = first_value ? parse_object(lexer, 0) : first_value;
        if (!first_value || !count_value || !first_value->as_int() || !count_value->as_int()) {
            return std::unexpected(PdfError::syntax("bad xref subsection header", lexer.pos));
        }
        std::int64_t first = *first_value->as_int();
        std::int64_t count = *count_value->as_int();
        if (first < 0 || first > 4294967295 || count < 0 || count > 10'000'000 ||
            first + count > 4294967296) {
            return std::unexpected(PdfError::syntax("invalid xref object range", lexer.pos));
        }
        const auto entries = static_cast<std::uint32_t>(count);
        std::uint32_t used_first =
            detect_zero_based_subsection(file, lexer.pos, static_cast<std::uint32_t>(first), entries);
        if (!visitor.subsection(static_cast<std::uint32_t>(first), used_first, entries,
                                file.size() - std::min(lexer.pos, file.size()))) {
            return std::optional<Dictionary>();
        }
        for (std::uint32_t i = 0; i < entries; ++i) {
            ParsedEntry entry;
            entry.number = used_first + i;
            if (!read_walked_entry(lexer, entry)) {
                return std::unexpected(PdfError::syntax("bad xref entry", lexer.pos));
            }
            if (!visitor.entry(entry)) return std::optional<Dictionary>();
        }
        visitor.end_subsection();
    }
}

struct MapVisitor {
    std::uint64_t section_offset;
    XrefMapBuilder& section;
    EntryBudget& budget;
    std::vector<std::string>& warnings;
    bool over_budget = false;

    bool subsection(std::uint32_t first, std::uint32_t used_first, std::uint32_t count,
                    std::size_t) {
        if (!budget.take(count)) {
            over_budget = true;
            return false;
        }
        if (used_first != first) {
            warnings.push_back(fmt::format(
                "xref subsection at {} is numbered from 1 but begins with object 0's entry; "
                "read from 0",
                section_offset));
        }
        return true;
    }
    bool entry(const ParsedEntry& e) {
        if (e.type == EntryType::Free) {
            section.add(e.number, XrefEntry::free(e.generation));
        } else if (e.offset != 0) {
            section.add(e.number, XrefEntry::in_use(e.offset, e.generation));
        } else if (e.number != 0) {
            section.drop(e.number);
        }
        return true;
    }
    void end_subsection() {}
};

// The entry of a row in the usual form, from what the walk decoded of it:
// as usual_row_entry gives it, the row not decoded again.
std::optional<XrefEntry> usual_entry(const ParsedEntry& e) {
    if (e.type == EntryType::Free) return XrefEntry::free(e.generation);
    if (e.offset == 0) return std::nullopt;
    return XrefEntry::in_use(e.offset, e.generation);
}

// A row of a table takes five bytes and a separator at the least.
constexpr std::size_t kLeastRowBytes = 6;

struct LazyVisitor {
    explicit LazyVisitor(FileSpan bytes) : file(bytes) {}

    FileSpan file;
    XrefSectionPart part;
    // Each row's entry, as a look-up of the row reads it.
    std::vector<XrefRow> rows;
    std::uint64_t declared = 0;
    bool irregular = false;  // unequal distances or subsections out of order
    // The subsection being read.
    XrefSubsection current;
    std::size_t seen = 0;
    std::size_t last_start = 0;

    bool subsection(std::uint32_t first, std::uint32_t used_first, std::uint32_t count,
                    std::size_t bytes_left) {
        declared += count;
        if (declared > kLazyEntryLimit) return false;
        // No more rows than the bytes left can hold, whatever the count claims.
        rows.reserve(rows.size() + std::min<std::size_t>(count, bytes_left / kLeastRowBytes + 1));
        if (used_first != first) part.renumbered = true;
        current = XrefSubsection{0, 1, used_first, count};
        seen = 0;
        return true;
    }
    bool entry(const ParsedEntry& e) {
        if (seen == 0) {
            current.position = e.start;
        } else if (seen == 1) {
            current.stride = e.start - last_start;
        } else if (e.start - last_start != current.stride) {
            irregular = true;
        }
        last_start = e.start;
        ++seen;
        rows.push_back(XrefRow::of(e.usual ? usual_entry(e) : table_entry_at(file, e.start)));
        if (e.type == EntryType::InUse && e.offset == 0) {
            return e.number == 0;  // object 0's entry is simply skipped
        }
        part.highest_number = std::max(part.highest_number, e.number);
        part.has_entries = true;
        return true;
    }
    void end_subsection() {
        if (current.count == 0) return;
        if (!part.subsections.empty()) {
            const XrefSubsection& previous = part.subsections.back();
            if (std::uint64_t{current.first} <
                std::uint64_t{previous.first} + previous.count) {
                irregular = true;
            }
        }
        part.subsections.push_back(current);
    }
};

}  // namespace

PdfError budget_exceeded(std::uint64_t offset) {
    return PdfError::syntax(
        fmt::format("cross-reference data lists more than {} entries", kMapEntryBudget), offset);
}

PdfResult<SectionRead> read_table_into_map(FileSpan file, Lexer& lexer, std::uint64_t offset,
                                           XrefMapBuilder& section, EntryBudget& budget,
                                           std::vector<std::string>& warnings) {
    MapVisitor visitor{offset, section, budget, warnings};
    auto trailer = walk_table(file, lexer, visitor);
    if (!trailer) return std::unexpected(std::move(trailer.error()));
    if (!*trailer) return std::unexpected(budget_exceeded(offset));
    return SectionRead{std::move(**trailer), false};
}

PdfResult<std::optional<LazySection>> read_table_lazy(FileSpan file, Lexer& lexer) {
    LazyVisitor visitor{file};
    auto trailer = walk_table(file, lexer, visitor);
    if (!trailer) return std::unexpected(std::move(trailer.error()));
    if (!*trailer || visitor.irregular) return std::optional<LazySection>();
    visitor.part.entry_total = visitor.declared;
    return std::optional<LazySection>(
        LazySection{std::move(visitor.part), std::move(**trailer), false, std::move(visitor.rows)});
}

}  // namespace ts::cos
