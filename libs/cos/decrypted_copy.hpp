#pragma once
// The open document as one plain file: every live object under its own
// number and generation, decrypted, with no /Encrypt. For a reader that can
// draw the file but not decrypt it; the copy holds the secrets in the clear,
// so it is kept in memory and never written out.
#include "cos/document.hpp"

namespace ts::cos {

// Object and cross-reference streams are left out (their objects are
// written one by one). Fails with the first object that cannot be written.
PdfResult<Bytes> decrypted_copy(const Document& document);

}  // namespace ts::cos
