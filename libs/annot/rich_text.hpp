#pragma once
// The rich text (/RC) and default style (/DS) of a text box, derived from its
// plain text, /DA and /Q so that other viewers edit and redraw it alike.
#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace ts::annot {

// Sets /DS, then /RC, on the text box dictionary.
void write_text_box_rich_text(cos::Dictionary& annot);

// One line as a paragraph element: trailing CRs dropped, characters XML
// cannot carry dropped, markup characters escaped.
std::string rich_text_paragraph(std::string_view line);

}  // namespace ts::annot
