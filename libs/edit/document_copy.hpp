#pragma once
// A second document for edits that must succeed as a whole: its own trailer
// and changes, the file, index and caches shared with the original.
#include "cos/document.hpp"

namespace ts::edit {

cos::Document clone_document_shared(const cos::Document& document);

}  // namespace ts::edit
