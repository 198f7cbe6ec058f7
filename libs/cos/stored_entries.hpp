#pragma once
// Telling from the stored bytes alone what kind of value an object is and
// which keys its dictionary lacks, for walks over many objects that would
// otherwise build them all.
#include <cstdint>

#include "cos/document.hpp"

namespace ts::cos {

// Sure (not Unsure) only when the object is unchanged and stored at its
// cross-reference offset, and its bytes there read, exactly as the loader
// reads them, with nothing that could send the loader elsewhere (a header
// of another number, a value that does not parse, a stream whose /Length is
// not a direct, right number) and nothing the load would record (a value
// read leniently). Then load_object gives a value of that kind, and a
// dictionary or stream with no key whose bit is clear; Length, Filter and
// DecodeParms, which the load may rewrite, are not to be asked about.
// Each object's bytes are read once per document (see StoredEntriesMemo).
StoredEntries stored_entries(const Document& document, std::uint32_t number);

}  // namespace ts::cos
