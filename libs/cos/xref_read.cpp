#include "cos/xref_read.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "cos/header_offset.hpp"
#include "cos/parser.hpp"
#include "cos/saturating.hpp"
#include "cos/xref_section.hpp"

namespace ts::cos {

namespace {

constexpr std::size_t kMaxChainSections = 10'000;
constexpr std::string_view kStartxref = "startxref";

// /Prev and /XRefStm: an Integer or integral Real that is not negative.
std::optional<std::int64_t> chain_offset(const Dictionary& trailer, std::string_view key) {
    const Object* value = dict_get(trailer, key);
    if (!value) return std::nullopt;
    auto offset = object_to_int(*value);
    if (!offset || *offset < 0) return std::nullopt;
    return offset;
}

// The first entry of each of these keys goes, as dict_remove takes it, in
// one pass over the entries rather than one for each key.
void remove_section_keys(Dictionary& trailer) {
    static constexpr std::array<std::string_view, 8> kKeys = {
        "Prev", "XRefStm", "Type", "W", "Index", "Filter", "DecodeParms", "Length"};
    std::uint32_t removed = 0;  // bit k: the first entry of kKeys[k] is gone
    std::erase_if(trailer.entries, [&](const DictEntry& entry) {
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            const std::uint32_t bit = std::uint32_t{1} << k;
            if ((removed & bit) == 0 && keys_equal(entry.key, kKeys[k])) {
                removed |= bit;
                return true;
            }
        }
        return false;
    });
}

// Visited offsets of one chain; answers false (after recording the warning)
// when the chain loops or grows past its limit. It also keeps where the
// chain's sections were read.
class ChainGuard {
  public:
    bool visit(std::int64_t offset, std::vector<std::string>& warnings) {
        bool fresh = visited_.insert(offset).second;
        if (fresh && visited_.size() <= kMaxChainSections) return true;
        warnings.push_back(
            fmt::format("cross-reference chain loops at offset {}; stopped", offset));
        return false;
    }

    void read_at(std::uint64_t at) { read_.insert(at); }
    bool was_read(std::uint64_t at) const { return read_.contains(at); }

  private:
    std::unordered_set<std::int64_t> visited_;
    std::unordered_set<std::uint64_t> read_;
};

std::string hybrid_warning(std::int64_t offset, const PdfError& error) {
    return fmt::format("hybrid /XRefStm at {} unreadable: {}", offset, pdf_error_text(error));
}

// Every number the primary part lists must agree with a non-free entry of
// the hybrid part, or the sections are not kept lazily.
bool hybrid_agrees(const XrefSectionPart& primary, const XrefSectionPart& hybrid, FileSpan file) {
    std::vector<std::uint32_t> numbers;
    listed_numbers(primary, numbers);
    for (std::uint32_t n : numbers) {
        auto a = lookup_xref_stream_entry(primary, n, file);
        auto b = lookup_xref_stream_entry(hybrid, n, file);
        if (a && b && b->kind != XrefEntry::Kind::Free && *a != *b) return false;
    }
    return true;
}

struct LazyTotals {
    std::uint64_t entries = 0;
    std::uint64_t data = 0;

    // False when the parts read so far pass the lazy budgets.
    bool add(const XrefSectionPart& part) {
        entries = saturating_add(entries, part.entry_total);
        data = saturating_add(data, part.data ? part.data->size() : 0);
        return entries <= kLazyEntryLimit && data <= kLazyDataLimit;
    }
};

// One place a section named by an offset is read from.
struct SectionPlace {
    std::uint64_t at = 0;
    bool relative = false;  // counts from the header
};

// Where a section named at `offset` is read, and where next if that fails.
struct SectionPlaces {
    SectionPlace first;
    std::optional<SectionPlace> retry;
};

// Byte 0 first and the header second, unless the offset reads from the header
// first, or, read from byte 0, falls short of its section by exactly the bytes
// before the header and lands on blanks: such a file counts from the header
// all the same.
SectionPlaces section_places(FileSpan file, std::int64_t offset, std::uint64_t header_offset) {
    const auto from_zero = static_cast<std::uint64_t>(offset);
    if (header_offset == 0) return {{from_zero, false}, std::nullopt};
    const std::uint64_t from_header = saturating_add(from_zero, header_offset);
    const auto start = static_cast<std::size_t>(std::min<std::uint64_t>(from_zero, file.size()));
    if (skip_blanks_from(file, start) == from_header) return {{from_zero, true}, std::nullopt};
    if (reads_from_header_first(file, from_zero, header_offset)) {
        return {{from_header, true}, SectionPlace{from_zero, false}};
    }
    return {{from_zero, false}, SectionPlace{from_header, true}};
}

// An older section is never one the chain has read already: where one of an
// offset's two readings names such a section (an update appended where the
// header's count of an older offset also lands), the other one is meant.
SectionPlaces unread_first(SectionPlaces places, const ChainGuard& guard) {
    if (!places.retry || !guard.was_read(places.first.at) || guard.was_read(places.retry->at))
        return places;
    return {*places.retry, std::nullopt};
}

std::string retry_warning(std::int64_t offset, const PdfError& error, const SectionPlace& retry) {
    return fmt::format("xref at {} unreadable ({}); retrying {}", offset, pdf_error_text(error),
                       retry.relative ? "relative to the header" : "from the file's start");
}

std::optional<CrossReference> read_lazy(const SharedFile& file, std::uint64_t decode_limit,
                                        std::uint64_t header_offset,
                                        std::vector<std::string>& warnings) {
    auto start = find_startxref(file.bytes);
    if (!start) return std::nullopt;
    ChainGuard guard;
    LazyTotals totals;
    XrefSections index;
    std::vector<XrefSectionInfo> infos;
    Dictionary trailer;  // the newest section's
    std::vector<XrefSectionRows> rows;
    for (std::optional<std::int64_t> next = *start; next;) {
        const std::int64_t offset = *next;
        if (!guard.visit(offset, warnings)) break;
        const SectionPlaces places =
            unread_first(section_places(file.bytes, offset, header_offset), guard);
        SectionPlace place = places.first;
        auto read = read_section_lazy(file, decode_limit, place.at);
        if (!read) {
            if (!places.retry) return std::nullopt;
            warnings.push_back(retry_warning(offset, read.error(), *places.retry));
            place = *places.retry;
            read = read_section_lazy(file, decode_limit, place.at);
            if (!read) return std::nullopt;
        }
        if (!*read) return std::nullopt;
        guard.read_at(place.at);
        LazySection& section = **read;
        infos.push_back({offset, section.is_stream, place.relative});
        if (section.part.renumbered) {
            warnings.push_back(fmt::format(
                "xref subsection at {} is numbered from 1 but begins with object 0's entry; "
                "read from 0",
                offset));
        }
        if (!totals.add(section.part)) return std::nullopt;

        XrefSection kept{std::move(section.part), std::nullopt};
        XrefSectionRows kept_rows{std::move(section.rows), {}};
        if (auto stm = chain_offset(section.trailer, "XRefStm")) {
            auto hybrid = read_section_lazy(file, decode_limit, static_cast<std::uint64_t>(*stm));
            if (!hybrid) {
                warnings.push_back(hybrid_warning(*stm, hybrid.error()));
            } else if (!*hybrid) {
                return std::nullopt;
            } else {
                if (!totals.add((*hybrid)->part)) return std::nullopt;
                if (!hybrid_agrees(kept.primary, (*hybrid)->part, file.bytes)) return std::nullopt;
                kept.hybrid = std::move((*hybrid)->part);
                kept_rows.hybrid = std::move((*hybrid)->rows);
            }
        }
        for (const XrefSectionPart* part : {&kept.primary, kept.hybrid ? &*kept.hybrid : nullptr}) {
            if (!part) continue;
            index.highest_number = std::max(index.highest_number, part->highest_number);
            index.has_entries = index.has_entries || part->has_entries;
        }
        index.sections.push_back(std::move(kept));
        rows.push_back(std::move(kept_rows));
        next = chain_offset(section.trailer, "Prev");
        if (infos.size() == 1) trailer = std::move(section.trailer);
    }
    remove_section_keys(trailer);
    std::int64_t size = dict_get_int(trailer, "Size").value_or(0);
    if (size < 1 || size > 4294967295 || index.highest_number >= size) return std::nullopt;
    std::reverse(infos.begin(), infos.end());
    return CrossReference{
        std::move(trailer), std::move(infos), std::move(index), {}, std::move(rows)};
}

// Merges a hybrid stream's entries into its table's: the table's in-use and
// compressed entries stay, a differing hybrid entry for them is dropped.
XrefMap merge_hybrid(const XrefMap& table, const XrefMap& hybrid,
                     std::vector<std::uint32_t>& dropped) {
    const auto& a = table.items();
    const auto& b = hybrid.items();
    std::vector<XrefMap::Item> merged;
    merged.reserve(a.size() + b.size());
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].number < b[j].number)) {
            merged.push_back(a[i++]);
        } else if (i == a.size() || b[j].number < a[i].number) {
            merged.push_back(b[j++]);
        } else {
            if (a[i].kind == XrefEntry::Kind::Free) {
                merged.push_back(b[j]);
            } else {
                merged.push_back(a[i]);
                if (a[i].entry() != b[j].entry()) dropped.push_back(a[i].number);
            }
            ++i;
            ++j;
        }
    }
    return XrefMap(std::move(merged));
}

PdfResult<CrossReference> read_map(const SharedFile& file, std::uint64_t decode_limit,
                                   std::uint64_t header_offset,
                                   std::vector<std::string>& warnings) {
    auto start = find_startxref(file.bytes);
    if (!start) return std::unexpected(std::move(start.error()));
    ChainGuard guard;
    EntryBudget budget;
    std::vector<XrefMap> sections;  // newest first
    std::vector<XrefSectionInfo> infos;
    std::vector<DroppedEntry> dropped;
    Dictionary trailer;  // the newest section's
    for (std::optional<std::int64_t> next = *start; next;) {
        const std::int64_t offset = *next;
        if (!guard.visit(offset, warnings)) break;
        XrefMapBuilder builder;
        const EntryBudget before = budget;
        const SectionPlaces places =
            unread_first(section_places(file.bytes, offset, header_offset), guard);
        SectionPlace place = places.first;
        auto read = read_section_into_map(file, decode_limit, place.at, builder, budget, warnings);
        if (!read) {
            if (!places.retry) {
                if (!infos.empty()) {
                    warnings.push_back(
                        fmt::format("older cross-reference section at {} is unreadable: {}", offset,
                                    pdf_error_text(read.error())));
                }
                return std::unexpected(std::move(read.error()));
            }
            warnings.push_back(retry_warning(offset, read.error(), *places.retry));
            builder = XrefMapBuilder();
            budget = before;
            place = *places.retry;
            read = read_section_into_map(file, decode_limit, place.at, builder, budget, warnings);
            if (!read) return std::unexpected(std::move(read.error()));
        }
        guard.read_at(place.at);
        infos.push_back({offset, read->is_stream, place.relative});
        auto section = std::move(builder).finish();

        if (auto stm = chain_offset(read->trailer, "XRefStm")) {
            XrefMapBuilder hybrid_builder;
            auto hybrid =
                read_section_into_map(file, decode_limit, static_cast<std::uint64_t>(*stm),
                                      hybrid_builder, budget, warnings);
            if (!hybrid) {
                warnings.push_back(hybrid_warning(*stm, hybrid.error()));
            } else {
                auto hybrid_section = std::move(hybrid_builder).finish();
                section.dropped.insert(section.dropped.end(), hybrid_section.dropped.begin(),
                                       hybrid_section.dropped.end());
                section.map = merge_hybrid(section.map, hybrid_section.map, section.dropped);
            }
        }
        for (std::uint32_t number : section.dropped) dropped.push_back({offset, number});
        sections.push_back(std::move(section.map));
        next = chain_offset(read->trailer, "Prev");
        if (infos.size() == 1) trailer = std::move(read->trailer);
    }
    remove_section_keys(trailer);
    std::reverse(infos.begin(), infos.end());
    XrefMap merged = merge_newest_first(std::move(sections));
    // The map form keeps no rows as read.
    return CrossReference{std::move(trailer), std::move(infos), std::move(merged),
                          std::move(dropped), {}};
}

}  // namespace

PdfResult<std::int64_t> find_startxref(FileSpan file) {
    const std::size_t n = file.size();
    if (n >= kStartxref.size()) {
        const std::size_t window = n > 4096 ? n - 4096 : 0;
        for (std::size_t p = n - kStartxref.size() + 1; p-- > window;) {
            if (std::equal(kStartxref.begin(), kStartxref.end(), file.begin() + p)) {
                Lexer lexer{file, p + kStartxref.size()};
                auto value = parse_object(lexer, 0);
                if (!value || !value->as_int() || *value->as_int() < 0) {
                    return std::unexpected(PdfError::syntax("bad startxref value", p));
                }
                return *value->as_int();
            }
        }
    }
    return std::unexpected(PdfError::syntax("no startxref", n));
}

PdfResult<CrossReference> read_cross_reference(const SharedFile& file, std::uint64_t decode_limit,
                                               std::uint64_t header_offset,
                                               std::vector<std::string>& warnings) {
    std::vector<std::string> lazy_warnings;
    if (auto lazy = read_lazy(file, decode_limit, header_offset, lazy_warnings)) {
        warnings.insert(warnings.end(), lazy_warnings.begin(), lazy_warnings.end());
        return std::move(*lazy);
    }
    return read_map(file, decode_limit, header_offset, warnings);
}

}  // namespace ts::cos
