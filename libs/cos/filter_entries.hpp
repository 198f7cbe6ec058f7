#pragma once
// Streams whose /Filter or /DecodeParms (or an element of either array) is a
// reference: real files do this (/Filter 3 0 R, /DecodeParms [12 0 R]).
#include "cos/document.hpp"

namespace ts::cos {

// Replaces those references in a stream's dictionary by the objects they
// stand for, so that every reader of the stream decodes it fully. A missing
// object reads as null; a reference that cannot be loaded (a cycle, too many
// nested loads) stays, and decoding then fails. Elements past the 32nd of
// either array are left as they are.
void resolve_filter_entries(const Document& document, Dictionary& dict);

}  // namespace ts::cos
