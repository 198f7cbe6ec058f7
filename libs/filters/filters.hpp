#pragma once
// Decoding through a stream's filter chain, with an output cap per step.
#include <cstddef>
#include <span>

#include "filters/flate.hpp"
#include "filters/predictor.hpp"
#include "filters/types.hpp"

namespace ts::filters {

struct FilterOutput {
    Bytes bytes;
    bool damaged = false;  // lenient decoding went on past a failed step
};

// Runs the chain in order, each step reading the previous step's output and
// producing at most `limit` bytes. A chain naming an image filter, Crypt or an
// unknown filter is refused before anything is decoded. In lenient mode (not
// `strict`) a step that fails on corrupt data hands on what it produced and
// the result is marked damaged; limit and unsupported failures always fail.
std::expected<FilterOutput, FilterError> apply_filters(std::span<const FilterSpec> chain,
                                                       ByteSpan input, std::size_t limit,
                                                       bool strict);

}  // namespace ts::filters
