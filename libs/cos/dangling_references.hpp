#pragma once
// Numbers that objects of a file refer to although its index lists no object
// under them. A new object must never take such a number: every dangling
// reference would then point at it (a missing page would become the new
// information dictionary, say).
#include <cstdint>
#include <vector>

#include "cos/document.hpp"

namespace ts::cos {

// Ascending, each number once. Reads every object the index lists (through
// caches of its own, kept small), plus the trailer.
std::vector<std::uint32_t> find_dangling_references(const Document& document);

}  // namespace ts::cos
