#pragma once
// Which objects two documents read from the same file differ in.
#include <cstdint>
#include <vector>

#include "cos/document.hpp"

namespace ts::engine {

// The numbers, ascending, that one of the documents set or deleted
// differently from the other: every other object of `earlier`, a document
// `later` was copied from, reads the same in both.
std::vector<std::uint32_t> differing_object_numbers(const cos::Document& earlier,
                                                    const cos::Document& later);

}  // namespace ts::engine
