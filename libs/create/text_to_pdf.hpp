#pragma once
// Plain text laid out as pages of Helvetica with WinAnsi codes.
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

// Text the system writes: characters without a WinAnsi code become
// "[U+XXXX]", counted, under a note that says so.
std::expected<std::pair<cos::Document, std::uint64_t>, CreateError> text_to_pdf(
    std::string_view title, std::string_view text, double width, double height, double font_size);

// The layout both end in: 72-point margins, leading 1.25 × the size (4 …
// 72, 11 when not a positive finite number), lines wrapped at the margin,
// a new page at each form feed; refused past 100,000 pages.
std::expected<cos::Document, CreateError> build_text_pages(std::string_view title,
                                                           std::string_view text, double width,
                                                           double height, double font_size);

}  // namespace ts::create
