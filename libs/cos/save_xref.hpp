#pragma once
// Writing the cross-reference section and file tail of a save: a classic
// table, or a compressed cross-reference stream.
#include <cstdint>
#include <map>

#include "cos/object.hpp"
#include "cos/xref.hpp"

namespace ts::cos {

// The highest object number a save writes; /Size is at most one more.
inline constexpr std::uint32_t kMaxSavedObjectNumber = 4294967294u;

// "too many objects to save"
PdfError too_many_objects_error();

struct TableEntry {
    std::uint64_t offset = 0;
    std::uint16_t generation = 0;
    bool in_use = false;
};

// "xref\n", then one subsection per run of consecutive numbers with a
// 20-byte line per entry. `full` puts object 0's free entry first; without
// it an empty map writes the single subsection "0 0".
void write_xref_table(Bytes& out, const std::map<std::uint32_t, TableEntry>& entries, bool full);

// Appends cross-reference stream `number` (its own entry added to `entries`,
// and object 0's free entry when the trailer has no /Prev), Flate-compressed
// with the PNG Up predictor, then "startxref" and "%%EOF". Offsets written
// are `base` + the position in `out`. Sets the trailer's /Size to number + 1.
// Fails with "too many objects to save" when `number` is past the last
// usable object number.
PdfResult<void> write_xref_stream(Bytes& out, std::uint64_t base, Dictionary& trailer,
                                  std::map<std::uint32_t, XrefEntry>& entries,
                                  std::uint64_t number);

// "\nstartxref\n{offset}\n%%EOF\n"
void write_file_tail(Bytes& out, std::uint64_t xref_offset);

}  // namespace ts::cos
