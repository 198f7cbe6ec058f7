/*
 * Reports every page as having no editable text, as a success with an empty list, and counts the
 * calls. The count is one atomic for the whole process, so calls from several threads are all
 * included.
 */
#include "engine/adapters/text_edit.hpp"

#include <atomic>

namespace ts::engine {
namespace {

std::atomic<std::uint64_t> reads{0};

}  // namespace

std::expected<std::vector<TextRegion>, std::string> read_text_regions(const cos::Document&,
                                                                      std::uint64_t) {
    // Relaxed order is enough because the count guards no other data.
    reads.fetch_add(1, std::memory_order_relaxed);
    return std::vector<TextRegion>{};
}

std::uint64_t text_region_reads() { return reads.load(std::memory_order_relaxed); }

}  // namespace ts::engine
