#pragma once
// Streams whose /Filter or /DecodeParms (or an element of either array) is a
// reference: real files do this (/Filter 3 0 R, /DecodeParms [12 0 R]).
#include "cos/document.hpp"

namespace ts::cos {

// Gives the stream the resolved form of those entries (the objects the
// references stand for), so that every reader of the stream decodes it
// fully, while its dictionary keeps the references for saving. A missing
// object reads as null; a reference that cannot be loaded (a cycle, too many
// nested loads) stays, and decoding then fails. Elements past the 32nd of
// either array are left as they are.
void resolve_filter_entries(const Document& document, Stream& stream);

}  // namespace ts::cos
