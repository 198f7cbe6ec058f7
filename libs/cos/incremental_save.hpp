#pragma once
// Incremental save: the opened file's bytes stay as they are and an update
// section is appended holding every changed or deleted object under its own
// number and generation, then a cross-reference section of the newest
// section's form (table or stream) that points back with /Prev. Earlier
// revisions, and signatures over them, stay valid.
#include "cos/document.hpp"
#include "cos/save_trailer.hpp"

namespace ts::cos {

// The whole new file. A new document, a repaired one, one whose protection
// was changed and one that must be rewritten (after redaction or
// sanitizing) are saved in full instead (save_document). Fails with ReadOnly
// for a document opened with a decode limit, and with "too many objects to
// save" when a cross-reference stream would need a number past the last one.
// The cost follows the changes: no old object is parsed.
PdfResult<Bytes> save_update(const Document& document, const SaveOptions& options);

}  // namespace ts::cos
