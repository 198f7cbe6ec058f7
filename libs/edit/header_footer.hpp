#pragma once
// Headers and footers: up to six texts in Helvetica at the top and bottom of
// each chosen page, with page numbers, dates and Bates numbers, as one
// decoration layer per page.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/header_placeholders.hpp"

namespace ts::edit {

struct HeaderFooterSettings {
    // Header left, centre, right; footer left, centre, right. A text that is
    // blank after trimming is not drawn.
    std::array<std::string, 6> texts;
    double font_size = 10;  // above 0, at most 200
    std::array<double, 3> color{0, 0, 0};
    double top_margin = 36;
    double bottom_margin = 36;
    double left_margin = 72;
    double right_margin = 72;
    std::uint32_t start_page_number = 1;
    bool underline = false;
    friend bool operator==(const HeaderFooterSettings&, const HeaderFooterSettings&) = default;
};

// The first character of the six texts, line by line, that WinAnsi can't
// draw with the standard fonts (placeholders included).
std::optional<char32_t> first_undrawable_header_char(const HeaderFooterSettings& settings);

EditResult<void> add_header_footer(cos::Document& document, std::span<const std::uint64_t> pages,
                                   const HeaderFooterSettings& settings, bool replace_existing,
                                   const DecorationDate& date);

}  // namespace ts::edit
