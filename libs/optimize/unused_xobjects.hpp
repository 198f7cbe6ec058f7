#pragma once
// Removal of XObject resource entries whose names no reachable stream
// mentions. Only dictionaries that one page owns alone are edited; whenever
// a reachable stream cannot be scanned the pass gives up and changes nothing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "cos/document.hpp"
#include "optimize/optimize_error.hpp"

namespace ts::optimize {

// Decoded stream data scanned in all before the pass gives up.
inline constexpr std::uint64_t kXObjectScanLimit = std::uint64_t{2} << 30;
// Progress is reported each time this much more data was scanned.
inline constexpr std::uint64_t kXObjectScanReportStep = std::uint64_t{64} << 20;

// Adds to `used` each name of `candidates` that follows a "/" in `data`, with
// #xx escapes decoded; names longer than `longest` are not looked up.
void scan_names(std::span<const std::uint8_t> data,
                const std::unordered_set<std::string>& candidates, std::size_t longest,
                std::unordered_set<std::string>& used);

// The number of entries removed.
OptimizeResult<std::uint64_t> remove_unused_xobjects(cos::Document& document,
                                                     std::span<const cos::Reference> pages,
                                                     const OptimizeProgressFn& progress);

}  // namespace ts::optimize
