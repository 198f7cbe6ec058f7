#pragma once
// Whether two values mean the same, whatever form a file writes them in:
// strings by their bytes (literal and hex alike), numbers by value (612
// equals 612.0), names, booleans and references as they are, arrays and
// dictionaries element by element in their order. A stream compares its
// dictionary without /Length, which a writer sets, and its raw bytes.
// Linear in the size of the values; nothing is written out.
#include "cos/object.hpp"

namespace ts::cos {

enum class NumberMatch {
    Value,      // the numbers as they stand
    AsWritten,  // each number as the writer writes it (a tiny real as 0)
};

bool values_equal(const Object& a, const Object& b, NumberMatch numbers = NumberMatch::Value);

}  // namespace ts::cos
