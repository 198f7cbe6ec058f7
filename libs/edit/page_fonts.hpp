#pragma once
// The fonts a page offers for editing its text (those whose embedded
// program can be used, and matching built-in fonts), and loading a user's
// font file into a page.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

struct PageFont {
    std::string name;       // the page's resource name, or "TSApproved{family style}"
    std::string base_name;  // without its subset tag
    std::vector<std::uint8_t> program;
};

// A hostile page cannot make one call copy unbounded font data.
inline constexpr std::size_t kMaxPageFontEntries = 128;
inline constexpr std::size_t kPageFontBudget = 32u << 20;

EditResult<std::vector<PageFont>> collect_page_fonts(const cos::Document& document,
                                                     std::size_t page);

// Checks and embeds the font file, gives the page its own /Resources with
// the new font (inherited entries kept) and returns the resource name.
// Nothing changes when the font is refused.
EditResult<std::string> load_document_font(cos::Document& document, std::size_t page,
                                           std::span<const std::uint8_t> font_file);

}  // namespace ts::edit
