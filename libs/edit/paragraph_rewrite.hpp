#pragma once
// Replacing what one text region of a page shows (its text, formatting,
// position or all three): in place, in one font, when it can be; shaped,
// with mixed fonts and scripts, otherwise.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_format.hpp"
#include "fonts/pdf_font.hpp"

namespace ts::edit {

// The longest replacement text an edit accepts, in bytes.
inline constexpr std::size_t kMaxReplacementText = 4'000'000;
// The largest width or height text is laid out in, in page units.
inline constexpr double kPageLimit = 14400;

// `replacement` absent writes the region's own text again. Returns the name
// of a font the edit substituted, when it did. The document changes only
// on success.
EditResult<std::optional<std::string>> rewrite_paragraph(cos::Document& document, std::size_t page,
                                                         std::span<const Paragraph> paragraphs,
                                                         std::size_t region,
                                                         std::optional<std::string> replacement,
                                                         const TextFormat& format);

struct EncodedRun {
    std::string font_resource;
    std::string bytes;
    friend bool operator==(const EncodedRun&, const EncodedRun&) = default;
};
// None when the text cannot be encoded.
using TextEncoder = std::function<std::optional<std::vector<EncodedRun>>(std::string_view)>;

TextEncoder encode_with_source_font(const fonts::PdfFont& font, std::string resource);
TextEncoder encode_with_standard_font(std::string resource);

// Whether the paragraph's font, found among the page's fonts, cannot show
// some character of the text (white space aside); false without that font.
bool font_lacks_a_char(const cos::Document& document, const cos::Dictionary& page_fonts,
                       const Paragraph& first, std::string_view text);


// Line feeds, combining marks, complex scripts and bidirectional controls
// need the shaped rewrite.
bool needs_shaped_rewrite(std::string_view font_name, std::string_view text);

// Clamped to [lower, kPageLimit]; a lower bound above the limit gives the
// limit.
double clamp_to_page_limit(double value, double lower);

}  // namespace ts::edit
