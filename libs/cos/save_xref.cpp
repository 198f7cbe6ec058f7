/*
 * Turns a map from object number to entry into the cross-reference bytes of a saved file, as a
 * classic table or as a compressed stream. Both forms group the numbers into runs, so a gap in the
 * numbering costs a new subsection rather than filler rows. The stream form passes over its
 * entries twice: first to find how wide each field must be, then to emit rows of exactly that
 * width. It registers its own entry before either pass, and it ends the file itself through
 * write_file_tail, while the table writer leaves the trailer and the tail to its caller.
 */
#include "cos/save_xref.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <utility>
#include <vector>

#include "cos/stream.hpp"
#include "cos/writer.hpp"

namespace ts::cos {

namespace {

// Runs of consecutive numbers: (first number, count) for each.
template <class Map>
std::vector<std::pair<std::uint32_t, std::uint64_t>> number_runs(const Map& entries) {
    // Relies on ascending input, which std::map gives. Numbers 0, 1, 2, 5, 6 become (0, 3) and (5,
    // 2). The count is 64 bits wide, so first + count cannot wrap at the top of the 32-bit range.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> runs;
    for (const auto& [number, entry] : entries) {
        if (!runs.empty() && runs.back().first + runs.back().second == number) {
            ++runs.back().second;
        } else {
            runs.emplace_back(number, 1);
        }
    }
    return runs;
}

// The decimal digits of `value`, with leading zeros up to `width`.
void append_padded(Bytes& out, std::uint64_t value, std::size_t width) {
    // Twenty characters hold the largest 64-bit value, so to_chars cannot run out of room. With
    // width 10, the value 17 gets eight zeros in front.
    char digits[20];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < width) out.insert(out.end(), width - length, '0');
    out.insert(out.end(), digits, end);
}

// Written digit by digit: a save of many objects writes a line for each.
void append_table_line(Bytes& out, const TableEntry& entry) {
    // The fields add up to the fixed line length: 10 digits, a space, 5 digits, then the four
    // bytes of `tail`, 20 in all. A free entry's offset is written as 0 whatever it holds.
    append_padded(out, entry.in_use ? entry.offset : 0, 10);
    out.push_back(' ');
    append_padded(out, entry.generation, 5);
    const char tail[] = {' ', entry.in_use ? 'n' : 'f', ' ', '\n'};
    out.insert(out.end(), std::begin(tail), std::end(tail));
}

std::uint64_t bytes_needed(std::uint64_t value) {
    // Rounds the bit count up to whole bytes: 255 has 8 bits and needs 1, 256 has 9 and needs 2.
    // Zero has no bits at all, but still gets one byte so that its column exists.
    return value == 0 ? 1 : (static_cast<std::uint64_t>(std::bit_width(value)) + 7) / 8;
}

// The type, second and third field of a row.
std::array<std::uint64_t, 3> row_fields(const XrefEntry& entry) {
    switch (entry.kind) {
        case XrefEntry::Kind::Free:
            return {0, 0, entry.generation};
        case XrefEntry::Kind::InUse:
            return {1, entry.offset, entry.generation};
        case XrefEntry::Kind::Compressed:
            return {2, entry.stream, entry.index};
    }
    return {0, 0, 0};
}

void xref_append_big_endian(Bytes& out, std::uint64_t value, std::uint64_t width) {
    // Starts at the highest byte, so 0x1234 with width 3 gives 00 12 34. Bytes above `width` would
    // be dropped; the caller takes its widths from the largest value of each column.
    for (std::uint64_t i = width; i > 0; --i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * (i - 1))) & 0xFF));
    }
}

}  // namespace

PdfError too_many_objects_error() { return PdfError::syntax("too many objects to save", 0); }

void write_xref_table(Bytes& out, const std::map<std::uint32_t, TableEntry>& entries, bool full) {
    append(out, "xref\n");
    if (entries.empty() && !full) {
        append(out, "0 0\n");
        return;
    }
    // The lines in number order, object 0's free entry first when `full`.
    std::vector<std::pair<std::uint32_t, const TableEntry*>> lines;
    lines.reserve(entries.size() + 1);
    // Static because `lines` keeps a pointer to it, like the pointers to the map's own entries.
    static constexpr TableEntry kObjectZero{0, 65535, false};
    if (full) lines.emplace_back(0, &kObjectZero);
    for (const auto& [number, entry] : entries) {
        // With `full`, an entry for 0 in the map gives way to kObjectZero; listing both would
        // break the run and name object 0 twice.
        if (!(full && number == 0)) lines.emplace_back(number, &entry);
    }
    // Runs on across the subsections: the counts of all runs add up to lines.size(), so the index
    // stays in range.
    std::size_t line = 0;
    for (const auto& [first, count] : number_runs(lines)) {
        append(out, fmt::format("{} {}\n", first, count));
        for (std::uint64_t i = 0; i < count; ++i) append_table_line(out, *lines[line++].second);
    }
}

PdfResult<void> write_xref_stream(Bytes& out, std::uint64_t base, Dictionary& trailer,
                                  std::map<std::uint32_t, XrefEntry>& entries,
                                  std::uint64_t number) {
    // Tested while the number is still 64 bits wide, before the cast below could wrap it.
    if (number > kMaxSavedObjectNumber) return std::unexpected(too_many_objects_error());
    const auto own = static_cast<std::uint32_t>(number);
    // With a `base` of 1000 and 250 bytes already in `out`, the stream lies at 1250. Nothing may
    // be appended to `out` between here and write_indirect_object, or the offset would be wrong.
    const std::uint64_t xref_offset = base + out.size();
    entries[own] = XrefEntry::in_use(xref_offset, 0);
    if (!dict_contains(trailer, "Prev") && !entries.contains(0)) {
        entries[0] = XrefEntry::free(65535);
    }

    std::uint64_t w2 = 1, w3 = 1;
    for (const auto& [n, entry] : entries) {
        auto fields = row_fields(entry);
        w2 = std::max(w2, bytes_needed(fields[1]));
        w3 = std::max(w3, bytes_needed(fields[2]));
    }
    const std::uint64_t width = 1 + w2 + w3;

    Array index;
    for (const auto& [first, count] : number_runs(entries)) {
        index.push_back(Object::integer(first));
        index.push_back(Object::integer(static_cast<std::int64_t>(count)));
    }

    // Each row is stored with the PNG Up predictor: the tag byte 2, then
    // each byte minus the byte above it.
    Bytes rows;
    rows.reserve(entries.size() * (width + 1));
    // The first row has no row above it, so it is subtracted from zeros.
    Bytes previous(width, 0), row;
    for (const auto& [n, entry] : entries) {
        auto fields = row_fields(entry);
        row.clear();
        row.push_back(static_cast<std::uint8_t>(fields[0]));
        xref_append_big_endian(row, fields[1], w2);
        xref_append_big_endian(row, fields[2], w3);
        rows.push_back(2);
        for (std::uint64_t i = 0; i < width; ++i) {
            // The difference wraps modulo 256, as the predictor expects: 0x05 below 0x10 is stored
            // as 0xF5.
            rows.push_back(static_cast<std::uint8_t>(row[i] - previous[i]));
        }
        previous.swap(row);
    }

    const auto size = static_cast<std::int64_t>(number + 1);
    // Works on a copy, so the stream's own keys such as /W and /Index don't end up in the caller's
    // trailer.
    Dictionary dict = trailer;
    dict_set(dict, "Type", name_object("XRef"));
    dict_set(dict, "Size", Object::integer(size));
    dict_set(dict, "W",
             Object(Array{Object::integer(1), Object::integer(static_cast<std::int64_t>(w2)),
                          Object::integer(static_cast<std::int64_t>(w3))}));
    dict_set(dict, "Index", Object(std::move(index)));
    Stream stream = new_flate_stream(std::move(dict), rows);
    Dictionary parms;
    dict_set(parms, "Predictor", Object::integer(12));
    // Columns counts the data bytes only, without the tag byte in front of each row.
    dict_set(parms, "Columns", Object::integer(static_cast<std::int64_t>(width)));
    dict_set(stream.dict, "DecodeParms", Object(std::move(parms)));
    if (auto written = write_indirect_object(own, 0, Object(std::move(stream)), out); !written) {
        return written;
    }
    write_file_tail(out, xref_offset);
    // The trailer is touched only after the object was written; `entries` has its additions even
    // when that write fails.
    dict_set(trailer, "Size", Object::integer(size));
    return {};
}

void write_file_tail(Bytes& out, std::uint64_t xref_offset) {
    append(out, fmt::format("\nstartxref\n{}\n%%EOF\n", xref_offset));
}

}  // namespace ts::cos
