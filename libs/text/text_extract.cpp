#include "text/text_extract.hpp"

#include "text/repeated_sources.hpp"

namespace ts::text {

std::expected<PageText, std::string> page_text_from_capture(CapturedText captured, PageSize size) {
    if (!captured.replacements.empty())
        captured.glyphs =
            replace_repeated_sources(std::move(captured.glyphs), captured.replacements);
    if (captured.mixed_span) return std::unexpected(kMixedSpanError);
    return assemble_page_text(captured.glyphs, size);
}

}  // namespace ts::text
