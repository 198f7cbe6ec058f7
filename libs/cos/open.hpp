#pragma once
// Opening a PDF file into a Document, and making a new empty one.
#include <cstdint>

#include "cos/document.hpp"
#include "cos/security_setup.hpp"

namespace ts::cos {

// Finds the header, reads the cross-reference chain, opens the security
// handler, checks the catalog and, when reading fails or leads to no catalog,
// rebuilds the index by scanning. Damage that can be worked around becomes a
// warning in `warnings`. Fails only for bytes that are no PDF at all, a
// refused password or protection, or a repair that finds nothing.
PdfResult<Document> load_document(SharedBytes bytes, OpenCredentials credentials,
                                  std::uint64_t decode_limit);
// As load_document, reading only the first `length` bytes of the buffer,
// which the document shares instead of copying them.
PdfResult<Document> load_document_prefix(SharedBytes bytes, std::size_t length,
                                         OpenCredentials credentials, std::uint64_t decode_limit);

// An empty document with a page tree (object 1) and a catalog (object 2).
Document new_document();

}  // namespace ts::cos
