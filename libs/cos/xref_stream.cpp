/*
 * Decodes a cross-reference stream either into the map builder or into one lazy part with its
 * rows. Both paths check the dictionary with read_header, turn its index list into number ranges
 * with index_pairs, decode the data under a limit, and then walk ranges and rows in step. The map
 * path adds or drops entries one by one and charges them to the chain's budget. The lazy path
 * keeps the decoded bytes, and gives an empty result for a section it cannot represent.
 */
#include "cos/xref_stream.hpp"

#include <algorithm>
#include <array>

#include "cos/parser.hpp"
#include "cos/stream.hpp"

namespace ts::cos {

namespace {

constexpr std::uint64_t kMaxRowsPerStream = 8'388'607;

struct XrefStreamHeader {
    Stream stream;
    std::array<std::uint64_t, 3> widths{};
    std::uint64_t row_width = 0;
    std::vector<std::int64_t> index_list;
};

struct IndexPair {
    std::uint32_t first = 0;
    std::uint64_t count = 0;  // at most 2^32
};

// Stops at the largest value instead of wrapping, so an oversized product still fails a limit
// check or loses to the other bounds in a min.
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}

// A width that is no integer counts as 0. The cap of 8 keeps a field within 64 bits and a whole
// row within 24 bytes.
std::uint64_t field_width(const Object& value) {
    std::int64_t width = object_to_int(value).value_or(0);
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(width, 0, 8));
}

PdfResult<XrefStreamHeader> read_header(const SharedFile& file, std::uint64_t offset) {
    const std::size_t start = std::min<std::uint64_t>(offset, file.bytes.size());
    auto parsed = parse_indirect_object(file.bytes, start, file.owner, {});
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    auto* stream = parsed->value.as_stream();
    if (!stream) return std::unexpected(PdfError::syntax("expected xref table or stream", offset));
    const Dictionary& dict = stream->dict;
    auto type = dict_get_name(dict, "Type");
    if (!type || *type != "XRef") {
        return std::unexpected(PdfError::syntax("stream at startxref is not /Type /XRef", offset));
    }
    const Object* w = dict_get(dict, "W");
    if (!w || !w->as_array() || w->as_array()->size() < 3) {
        return std::unexpected(PdfError::syntax("xref stream /W invalid", offset));
    }
    XrefStreamHeader header;
    for (std::size_t i = 0; i < 3; ++i) header.widths[i] = field_width((*w->as_array())[i]);
    header.row_width = header.widths[0] + header.widths[1] + header.widths[2];
    if (header.row_width == 0) {
        return std::unexpected(PdfError::syntax("xref stream row width 0", offset));
    }
    std::int64_t size = std::max<std::int64_t>(dict_get_int(dict, "Size").value_or(0), 0);
    const Object* index = dict_get(dict, "Index");
    if (index && index->as_array()) {
        for (const Object& element : *index->as_array()) {
            if (auto value = object_to_int(element)) header.index_list.push_back(*value);
        }
    } else {
        // Without an index array the rows number from 0 up to the size; a missing or negative size
        // gives an empty range.
        header.index_list = {0, size};
    }
    // Moved last, because dict, w and index all point into this stream.
    header.stream = std::move(*stream);
    return header;
}

// The /Index list as (first, count) pairs; a trailing unpaired value is ignored.
PdfResult<std::vector<IndexPair>> index_pairs(const XrefStreamHeader& header,
                                              std::uint64_t offset) {
    std::vector<IndexPair> pairs;
    for (std::size_t i = 0; i + 1 < header.index_list.size(); i += 2) {
        std::int64_t first = header.index_list[i];
        std::int64_t count = header.index_list[i + 1];
        // Keeps the last number, first + count - 1, within 32 bits: a first of 4294967295 allows a
        // count of 1 at most. Later casts of first + i rely on this.
        if (first < 0 || first > 4294967295 || count < 0 || count > 4294967296 - first) {
            return std::unexpected(PdfError::syntax("invalid xref object range", offset));
        }
        pairs.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint64_t>(count)});
    }
    return pairs;
}

struct Row {
    std::uint64_t type, f2, f3;
};

// A type field of width 0 reads as 1, in use; the other two read as 0. With widths 1, 2, 1 the row
// at byte 8 has its fields at bytes 8, 9 and 11.
Row read_row(const Bytes& data, std::uint64_t position, const std::array<std::uint64_t, 3>& w) {
    return {read_be_field(data, position, w[0], 1), read_be_field(data, position + w[0], w[1], 0),
            read_be_field(data, position + w[0] + w[1], w[2], 0)};
}

// Clamped because a bare cast would wrap: 65536 would become 0, a valid-looking generation.
std::uint16_t clamp16(std::uint64_t v) {
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(v, 65535));
}
std::uint32_t clamp32(std::uint64_t v) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 4294967295u));
}

}  // namespace

PdfResult<SectionRead> read_stream_into_map(const SharedFile& file, std::uint64_t decode_limit,
                                            std::uint64_t offset, XrefMapBuilder& section,
                                            EntryBudget& budget) {
    auto header = read_header(file, offset);
    if (!header) return std::unexpected(std::move(header.error()));
    const std::uint64_t width = header->row_width;
    std::uint64_t limit = std::min(decode_limit, saturating_mul(width, kMaxRowsPerStream));
    auto decoded = decode_stream(header->stream, static_cast<std::size_t>(limit));
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    auto pairs = index_pairs(*header, offset);
    if (!pairs) return std::unexpected(std::move(pairs.error()));

    // A partial row at the end is ignored: 10 bytes at width 4 give 2 rows.
    const std::uint64_t rows = decoded->size() / width;
    section.reserve(static_cast<std::size_t>(std::min(rows, budget.remaining)));
    std::uint64_t used = 0;
    for (const IndexPair& pair : *pairs) {
        // Ranges that declare more than the data holds are cut short: with 5 rows, counts of 3 and
        // 4 read 3 and 2. Since n never exceeds rows - used, the subtraction cannot wrap.
        std::uint64_t n = std::min(pair.count, rows - used);
        // Charged for the whole range before any of it is added; entries of earlier ranges stay in
        // the section when this fails.
        if (!budget.take(n)) return std::unexpected(budget_exceeded(offset));
        for (std::uint64_t i = 0; i < n; ++i, ++used) {
            auto number = static_cast<std::uint32_t>(pair.first + i);
            Row row = read_row(*decoded, used * width, header->widths);
            switch (row.type) {
                case 0:
                    section.add(number, XrefEntry::free(clamp16(row.f3)));
                    break;
                case 1:
                    // An in-use row with offset 0 points at no object, so its number is dropped;
                    // for number 0 the row is passed over.
                    if (row.f2 != 0) {
                        section.add(number, XrefEntry::in_use(row.f2, clamp16(row.f3)));
                    } else if (number != 0) {
                        section.drop(number);
                    }
                    break;
                case 2:
                    section.add(number, XrefEntry::compressed(clamp32(row.f2), clamp32(row.f3)));
                    break;
                default:
                    section.drop(number);
                    break;
            }
        }
    }
    return SectionRead{std::move(header->stream.dict), true};
}

// An error means the header, ranges or data could not be read; an empty optional means the section
// is readable but does not fit the lazy form.
PdfResult<std::optional<LazySection>> read_stream_lazy(const SharedFile& file,
                                                       std::uint64_t decode_limit,
                                                       std::uint64_t offset) {
    auto header = read_header(file, offset);
    if (!header) return std::unexpected(std::move(header.error()));
    auto pairs = index_pairs(*header, offset);
    if (!pairs) return std::unexpected(std::move(pairs.error()));
    const std::uint64_t width = header->row_width;

    std::uint64_t declared = 0;
    std::optional<std::uint64_t> next_free;  // first + count of the previous non-empty pair
    for (const IndexPair& pair : *pairs) {
        if (pair.count == 0) continue;
        // Ranges must ascend without overlap: 0 5 3 2 is refused because 3 is below 5, while 0 5 5
        // 2 passes. The sum is 64-bit, so a range ending at the highest number does not wrap.
        if (next_free && pair.first < *next_free) return std::optional<LazySection>();
        next_free = pair.first + pair.count;
        declared += pair.count;
        if (declared > kLazyEntryLimit) return std::optional<LazySection>();
    }
    // Judged from the declared counts, so an oversized section is refused before its data is
    // decoded.
    if (saturating_mul(declared, width) > kLazyDataLimit) return std::optional<LazySection>();

    std::uint64_t limit =
        std::min({decode_limit, saturating_mul(width, kMaxRowsPerStream), kLazyDataLimit});
    auto decoded = decode_stream(header->stream, static_cast<std::size_t>(limit));
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    if (decoded->size() > kLazyDataLimit) return std::optional<LazySection>();

    XrefSectionPart part;
    part.w1 = header->widths[0];
    part.w2 = header->widths[1];
    part.w3 = header->widths[2];
    const std::uint64_t rows = decoded->size() / width;
    std::vector<XrefRow> entries;
    entries.reserve(static_cast<std::size_t>(std::min(rows, declared)));
    std::uint64_t used = 0;
    for (const IndexPair& pair : *pairs) {
        std::uint64_t n = std::min(pair.count, rows - used);
        if (n == 0) continue;
        for (std::uint64_t i = 0; i < n; ++i) {
            Row row = read_row(*decoded, (used + i) * width, header->widths);
            // The map form drops numbers for unknown types and for in-use rows at offset 0. A lazy
            // part keeps its bytes as they are, so one such row refuses the whole section.
            if (row.type > 2) return std::optional<LazySection>();
            if (row.type == 1 && row.f2 == 0 && pair.first + i != 0) {
                return std::optional<LazySection>();
            }
            // Only number 0, in use at offset 0, gets here without counting as an entry.
            if (row.type != 1 || row.f2 != 0) part.has_entries = true;
            entries.push_back(XrefRow::of(stream_row_fields_entry(row.type, row.f2, row.f3)));
        }
        // The byte position comes from the rows already used: after 5 rows of width 4 the next
        // subsection starts at byte 20.
        part.subsections.push_back(
            {used * width, width, pair.first, static_cast<std::uint32_t>(n)});
        // n is at least 1 here, so subtracting 1 cannot step below the range's first number.
        part.highest_number =
            std::max(part.highest_number, static_cast<std::uint32_t>(pair.first + n - 1));
        used += n;
    }
    part.entry_total = used;
    part.data = share_bytes(std::move(*decoded));
    return std::optional<LazySection>(
        LazySection{std::move(part), std::move(header->stream.dict), true, std::move(entries)});
}

}  // namespace ts::cos
