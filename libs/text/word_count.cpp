/*
 * Extracts one page's text from the document the renderer holds, and turns a missing document or
 * an exception on the way into an error string.
 */
#include "text/word_count.hpp"

#include <fmt/format.h>

#include "text/page_text_extraction.hpp"

namespace ts::text {

std::expected<PageText, std::string> extract_word_count_page(render::PageRenderer& renderer,
                                                             std::uint64_t page_index,
                                                             TextExclusions exclusions) {
    render::RenderDocument* document = renderer.document();
    if (!document) return std::unexpected("the document could not be parsed");
    // Counted before the extraction starts, so a page that then fails still counts, while a
    // renderer without a document does not.
    renderer.count_text_request();
    try {
        return extract_page_text(*document, page_index, renderer.interpreter_settings(),
                                 std::move(exclusions));
    } catch (...) {
        return std::unexpected(fmt::format("text extraction failed: {}",
                                           render::panic_message(std::current_exception())));
    }
}

}  // namespace ts::text
