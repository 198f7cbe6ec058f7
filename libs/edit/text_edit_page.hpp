#pragma once
// What an edit of a page's text reads before it writes: the page, copies
// of its resources and fonts, and its content parsed into operations; and
// the standard Latin fonts such an edit may add to the page.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/page_tree.hpp"
#include "edit/added_content.hpp"
#include "edit/edit_error.hpp"
#include "edit/page_content_writing.hpp"
#include "edit/paragraphs.hpp"

namespace ts::edit {

struct TextEditPage {
    cos::PageEntry entry;
    cos::Dictionary resources;  // copies; absent or unusable ones are empty
    cos::Dictionary fonts;
    std::vector<ContentPart> parts;
    PageContent joined;
    std::vector<content::Operation> operations;
};

// Refuses content the parser passed over damaged bytes in: splicing around
// them could change how they read.
EditResult<TextEditPage> read_text_edit_page(const cos::Document& document, std::size_t page);
// The page and its resource copies only, the content left unread.
EditResult<TextEditPage> read_text_edit_resources(const cos::Document& document, std::size_t page);

// Splices the new operations in, writes the changed streams and stores the
// page, with the edited fonts when `fonts_changed`.
EditResult<void> store_text_edit(cos::Document& document, std::size_t page, TextEditPage& edited,
                                 const ContentSplice& splice, bool replace_anchor,
                                 bool fonts_changed);

// "TSEd" and the font's name without hyphens: one resource per standard
// font, so a later edit in another standard font never changes this one.
std::string standard_font_resource(std::string_view standard_name);
// /Type /Font /Subtype /Type1 /BaseFont name /Encoding /WinAnsiEncoding.
cos::Object standard_font_dict(std::string_view standard_name);
// Some character other than "?" and TAB has no WinAnsi code.
bool win_ansi_loses_char(std::string_view text);

}  // namespace ts::edit
