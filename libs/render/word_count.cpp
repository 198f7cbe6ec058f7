/*
 * Extracts one page's text from the renderer's own document, adds the request to its statistics,
 * and turns whatever is thrown into an error string for the caller.
 */
#include "render/word_count.hpp"

#include <fmt/format.h>

#include <limits>

#include "render/page_text_extraction.hpp"

namespace ts::render {

std::expected<PageText, std::string> extract_word_count_page(PageRenderer& renderer,
                                                             std::uint64_t page_index,
                                                             TextExclusions exclusions) {
    if (!renderer.document_) return std::unexpected("the document could not be parsed");
    auto& count = renderer.statistics_.text_requests;
    // Stops at the largest 64-bit value instead of wrapping to zero. Counting comes before the
    // extraction, so a failed one counts too.
    if (count < std::numeric_limits<std::uint64_t>::max()) ++count;
    try {
        return extract_page_text(*renderer.document_, page_index, renderer.settings_,
                                 std::move(exclusions));
    } catch (...) {
        return std::unexpected(
            fmt::format("text extraction failed: {}", panic_message(std::current_exception())));
    }
}

}  // namespace ts::render
