#pragma once
// Telling from the stored bytes alone that an object lacks a dictionary
// entry, for walks over every object that would otherwise build them all.
#include <cstdint>
#include <string_view>

#include "cos/document.hpp"

namespace ts::cos {

// True only when the object load_object gives for `number` is sure to be
// neither a dictionary nor a stream, or one without the entry `key`: the
// object is unchanged and stored at its cross-reference offset, and its
// bytes there read, exactly as the loader reads them, with nothing that
// could send the loader elsewhere (a header of another number, a value that
// does not parse, a stream whose /Length is not a direct, right number) and
// nothing the load would record (a value read leniently).
// False whenever that is not certain; the caller then loads the object.
// `key` must not be one the load rewrites (Length, Filter, DecodeParms).
bool stored_object_lacks_key(const Document& document, std::uint32_t number, std::string_view key);

}  // namespace ts::cos
