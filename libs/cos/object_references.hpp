#pragma once
// Finding and renumbering the references inside an object, for saves that
// rewrite a document under new object numbers.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cos/object.hpp"

namespace ts::cos {

// Old (number, generation) to new number; see reference_key.
using ObjectNumbering = std::unordered_map<std::uint64_t, std::uint32_t>;

inline std::uint64_t reference_key(const Reference& ref) {
    return (static_cast<std::uint64_t>(ref.number) << 16) | ref.generation;
}

// Appends every Reference inside the object, depth first: array elements in
// order, dictionary values in entry order, a stream's dictionary values
// (never its data).
void collect_references(const Object& object, std::vector<Reference>& out);

// A copy in which each Reference found in `numbering` points at its new
// number with generation 0 and every other Reference becomes null, except in
// a /Contents array, which loses it. Keys and their order are kept; stream
// data stays shared.
Object remap_references(const Object& object, const ObjectNumbering& numbering);

}  // namespace ts::cos
