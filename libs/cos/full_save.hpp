#pragma once
// Full save: writes everything the trailer reaches as a new, self-contained
// file, renumbered 1, 2, 3 ... breadth-first with generation 0. Objects
// nobody references are dropped and references to unreadable objects become
// null. Saving the same document twice gives the same bytes.
//
// The work is done on a private copy with caches of its own, so the caller's
// document is never changed and other threads may keep reading it. Memory
// stays bounded on large files: the walk keeps numbers, not objects.
#include <cstdint>

#include "cos/document.hpp"
#include "cos/save_trailer.hpp"

namespace ts::cos {

// The whole file. Fails with ReadOnly for a document opened with a decode
// limit, "too many objects to save" when numbers run out, and the load error
// of an object that fails while it is written.
PdfResult<Bytes> save_document(const Document& document, const SaveOptions& options);

// The object to write under its new number: fails with the load error, or
// with "object {} read differently while saving; nothing was written" when it
// now reads as null, or as a stream when it was not one (or the other way
// round).
PdfResult<SharedObject> load_for_save(DocumentCopy& copy, std::uint32_t number, bool was_stream);

}  // namespace ts::cos
