#pragma once
// MuPDF's own objects for the names it knows. MuPDF compares such a key by
// address, where a key given as text is compared with every key of a
// dictionary, and making a name from text searches MuPDF's whole table.
#include <string_view>

typedef struct pdf_obj pdf_obj;

namespace ts::render {

// The name object MuPDF uses for `text` (never to be dropped: it is no
// allocation); null when MuPDF does not know the name.
pdf_obj* known_pdf_name(std::string_view text);

}  // namespace ts::render
