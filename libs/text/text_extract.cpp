/*
 * Turns one page's captured glyphs into its text, or into an error when a replacement span mixes
 * included and excluded content.
 */
#include "text/text_extract.hpp"

#include "text/repeated_sources.hpp"

namespace ts::text {

std::expected<PageText, std::string> page_text_from_capture(CapturedText captured, PageSize size) {
    if (!captured.replacements.empty())
        captured.glyphs =
            replace_repeated_sources(std::move(captured.glyphs), captured.replacements);
    if (captured.mixed_span) {
        keep_glyph_storage(std::move(captured.glyphs));
        return std::unexpected(kMixedSpanError);
    }
    auto text = assemble_page_text(captured.glyphs, size);
    // Assembly reads the glyphs, so their storage is given away only afterwards.
    keep_glyph_storage(std::move(captured.glyphs));
    return text;
}

}  // namespace ts::text
