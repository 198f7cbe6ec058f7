#pragma once
// Plain text laid out as pages of Helvetica with WinAnsi codes, and for text
// the system writes, the built-in fallback faces beside it.
#include <cstdint>
#include <expected>
#include <string_view>
#include <utility>

#include "cos/document.hpp"
#include "create/create_error.hpp"

namespace ts::create {

// Text the user brings (a text file, the clipboard): refused, naming its
// line, when a character other than TAB, LF, CR or FF has no WinAnsi code.
std::expected<cos::Document, CreateError> text_file_to_pdf(std::string_view title,
                                                           std::string_view text, double width,
                                                           double height, double font_size);

// Text the system writes: characters without a WinAnsi code are drawn in
// the first built-in fallback face that has them, embedded, right-to-left
// runs in visual order; those no face draws become "[U+XXXX]", counted,
// under a note that says so.
std::expected<std::pair<cos::Document, std::uint64_t>, CreateError> text_to_pdf(
    std::string_view title, std::string_view text, double width, double height, double font_size);

// Helvetica alone in the layout all three end in: 72-point margins, leading 1.25 × the size (4 …
// 72, 11 when not a positive finite number), lines wrapped at the margin,
// a new page at each form feed; refused past 100,000 pages.
std::expected<cos::Document, CreateError> build_text_pages(std::string_view title,
                                                           std::string_view text, double width,
                                                           double height, double font_size);

}  // namespace ts::create
