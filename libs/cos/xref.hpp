#pragma once
// The cross-reference index: where each object of a file lives, in a lazy
// form that keeps sections as the file has them, or as one flat sorted map.
// Lookups are read-only and safe from any number of threads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cos/object.hpp"

namespace ts::cos {

struct XrefEntry {
    enum class Kind : std::uint8_t { Free, InUse, Compressed };

    Kind kind = Kind::Free;
    std::uint16_t generation = 0;  // Free, InUse
    std::uint64_t offset = 0;      // InUse: byte offset of the object header
    std::uint32_t stream = 0;      // Compressed: number of the object stream
    std::uint32_t index = 0;       // Compressed: position within that stream

    static XrefEntry free(std::uint16_t generation) { return {Kind::Free, generation}; }
    static XrefEntry in_use(std::uint64_t offset, std::uint16_t generation) {
        return {Kind::InUse, generation, offset};
    }
    static XrefEntry compressed(std::uint32_t stream, std::uint32_t index) {
        return {Kind::Compressed, 0, 0, stream, index};
    }

    friend bool operator==(const XrefEntry&, const XrefEntry&) = default;
};

// One entry in 16 bytes, or none: how an index holds the entries it has
// decoded, by number or in reading order.
struct XrefRow {
    std::uint64_t value = 0;  // InUse: offset; Compressed: stream << 32 | index
    std::uint16_t generation = 0;
    std::uint8_t kind = 0;  // 0: none, else 1 + XrefEntry::Kind

    // Inline, as readers make one for each row they decode and a look-up in
    // rows held by number costs a few loads.
    static XrefRow of(const std::optional<XrefEntry>& entry) {
        if (!entry) return {};
        XrefRow row;
        row.generation = entry->generation;
        row.kind = static_cast<std::uint8_t>(1 + static_cast<std::uint8_t>(entry->kind));
        if (entry->kind == XrefEntry::Kind::InUse) row.value = entry->offset;
        if (entry->kind == XrefEntry::Kind::Compressed) {
            row.value = (std::uint64_t{entry->stream} << 32) | entry->index;
        }
        return row;
    }
    // Equal rows give equal entries (not always the other way round).
    friend bool operator==(const XrefRow&, const XrefRow&) = default;

    std::optional<XrefEntry> entry() const {
        switch (kind) {
            case 1 + static_cast<std::uint8_t>(XrefEntry::Kind::Free):
                return XrefEntry::free(generation);
            case 1 + static_cast<std::uint8_t>(XrefEntry::Kind::InUse):
                return XrefEntry::in_use(value, generation);
            case 1 + static_cast<std::uint8_t>(XrefEntry::Kind::Compressed):
                return XrefEntry::compressed(static_cast<std::uint32_t>(value >> 32),
                                             static_cast<std::uint32_t>(value));
            default:
                return std::nullopt;
        }
    }
};

// The map form: entries sorted by object number, one per number, held in one
// flat vector of 16-byte items.
class XrefMap {
  public:
    struct Item {
        std::uint64_t value = 0;  // InUse: offset; Compressed: stream << 32 | index
        std::uint32_t number = 0;
        std::uint16_t generation = 0;
        XrefEntry::Kind kind = XrefEntry::Kind::Free;

        XrefEntry entry() const;
        static Item of(std::uint32_t number, const XrefEntry& entry);
    };

    XrefMap() = default;
    // `items` must be sorted by number with no number twice.
    explicit XrefMap(std::vector<Item> items) : items_(std::move(items)) {}

    std::optional<XrefEntry> find(std::uint32_t number) const;
    bool contains(std::uint32_t number) const { return find(number).has_value(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::uint32_t last_number() const { return items_.empty() ? 0 : items_.back().number; }
    const std::vector<Item>& items() const { return items_; }
    // Removes the entry of the highest number.
    void pop_last() { items_.pop_back(); }

  private:
    std::vector<Item> items_;
};

// Collects entries in reading order, where the first entry of a number wins
// and a differing later one is dropped, then sorts once (entries that arrive
// in ascending order, the usual case, need no sorting and no extra memory).
class XrefMapBuilder {
  public:
    void reserve(std::size_t count) { items_.reserve(count); }
    void add(std::uint32_t number, const XrefEntry& entry);
    // Records a number whose entry the index does not take.
    void drop(std::uint32_t number);

    struct Result {
        XrefMap map;
        std::vector<std::uint32_t> dropped;  // in reading order
    };
    Result finish() &&;

  private:
    std::vector<XrefMap::Item> items_;
    // (2 * adds before the drop, number); a repeat dropped in finish() gets
    // 2 * its add position + 1, so sorting restores the reading order.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> dropped_;
    bool ascending_ = true;
};

// Merges maps given newest first: for each number the newest map that has it
// decides, a Free entry included.
XrefMap merge_newest_first(std::vector<XrefMap> maps);

// Lazy form: a run of equally spaced table entries or stream rows.
struct XrefSubsection {
    std::uint64_t position = 0;  // table: file offset of the first entry; stream: row offset
    std::uint64_t stride = 0;    // table: distance between entries; stream: row width
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Lazy form: one cross-reference table or stream.
struct XrefSectionPart {
    std::vector<XrefSubsection> subsections;  // ascending, not overlapping
    SharedBytes data;                         // a stream's decoded rows; null for a table
    std::uint64_t w1 = 0, w2 = 0, w3 = 0;
    std::uint64_t entry_total = 0;
    std::uint32_t highest_number = 0;
    bool has_entries = false;
    bool renumbered = false;  // a table subsection numbered from 1 was read from 0
};

struct XrefSection {
    XrefSectionPart primary;
    std::optional<XrefSectionPart> hybrid;  // the stream named by /XRefStm
};

struct XrefSections {
    std::vector<XrefSection> sections;  // newest first
    std::uint32_t highest_number = 0;
    bool has_entries = false;
};

using XrefIndex = std::variant<XrefMap, XrefSections>;

struct XrefSectionInfo {
    std::int64_t offset = 0;  // as given by startxref or /Prev
    bool is_stream = false;
    bool read_relative_to_header = false;

    friend bool operator==(const XrefSectionInfo&, const XrefSectionInfo&) = default;
};

struct DroppedEntry {
    std::int64_t section_offset = 0;
    std::uint32_t number = 0;

    friend bool operator==(const DroppedEntry&, const DroppedEntry&) = default;
};

// The rows of one lazy section, part by part, each in reading order.
struct XrefSectionRows {
    std::vector<XrefRow> primary;
    std::vector<XrefRow> hybrid;  // of the stream named by /XRefStm
};

struct CrossReference {
    Dictionary trailer;
    std::vector<XrefSectionInfo> sections;  // oldest first
    XrefIndex index;
    std::vector<DroppedEntry> dropped;
    // The lazy form's rows as the reader decoded them, one entry for each of
    // its sections (newest first); empty for the map form.
    std::vector<XrefSectionRows> rows_as_read;
};

using FileSpan = std::span<const std::uint8_t>;

// The bytes of a file that are read, and the buffer they lie in, which
// stream data read from them shares. An earlier revision is read as the
// first bytes of the whole file's buffer, without a copy.
struct SharedFile {
    SharedBytes owner;
    FileSpan bytes;
};

// The `width` bytes at `at` as a big-endian number; `fallback` when width is 0.
std::uint64_t read_be_field(std::span<const std::uint8_t> bytes, std::size_t at,
                            std::uint64_t width, std::uint64_t fallback);
// The entry of a stream row of these three fields; none for an unknown type
// or an in-use row at offset 0.
std::optional<XrefEntry> stream_row_fields_entry(std::uint64_t type, std::uint64_t f2,
                                                 std::uint64_t f3);

// The entry at row `k` of one subsection of a lazy part.
std::optional<XrefEntry> subsection_entry(const XrefSectionPart& part, const XrefSubsection& sub,
                                          std::uint64_t k, FileSpan file);
// How many rows of a subsection a part lists: for a stream, only the rows
// lying inside its decoded data.
std::uint64_t listed_rows(const XrefSectionPart& part, const XrefSubsection& sub);
// The entry one lazy part (table or stream) gives for a number.
std::optional<XrefEntry> lookup_xref_stream_entry(const XrefSectionPart& part, std::uint32_t number,
                                                  FileSpan file);
// The entry in force for a number.
std::optional<XrefEntry> xref_entry(const XrefIndex& index, std::uint32_t number, FileSpan file);
// Ascending numbers whose entry in force is InUse or Compressed.
std::vector<std::uint32_t> xref_object_numbers(const XrefIndex& index, FileSpan file);
// Appends the numbers a lazy part lists, subsection by subsection.
void listed_numbers(const XrefSectionPart& part, std::vector<std::uint32_t>& out);

// Whether the index lists anything at all.
bool xref_index_has_entries(const XrefIndex& index);
// The highest number the index lists; 0 when it lists none.
std::uint32_t xref_highest_number(const XrefIndex& index);

}  // namespace ts::cos
