#pragma once
// Rebuilding a damaged file's cross-reference index by scanning its bytes for
// object headers, and choosing a trailer for it.
#include <functional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::cos {

// Opens the security handler named by an /Encrypt value found in the file.
using EncryptionOpener = std::function<PdfResult<void>(Document&, const Object& encrypt)>;

// Replaces the document's index (map form) and trailer, empties its section
// list and appends "rebuilt cross-reference index from {} object headers".
// Fails with "no objects found" or "no document catalog found". When the
// document has no handler yet and the file names an /Encrypt dictionary,
// `open_encryption` is called before object streams are read, since they
// are encrypted as a whole; its failure is the repair's.
PdfResult<void> rebuild_cross_reference(Document& document, std::vector<std::string>& warnings,
                                        const EncryptionOpener& open_encryption = {});

}  // namespace ts::cos
