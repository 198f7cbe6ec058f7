#pragma once
// A file that declares PDF/A must carry the same modification date in its
// XMP as in its document information; every save writes a new /ModDate.
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "cos/save_trailer.hpp"

namespace ts::engine {

// The document as a save with `options` writes it: a PDF/A packet's
// xmp:ModifyDate is the /ModDate the save gives /Info (or keeps there).
cos::Document with_save_date(const cos::Document& document, const cos::SaveOptions& options);

// The session's document as the saved file should read back: a metadata
// stream the session changed carries the /ModDate that `saved` holds.
cos::Document as_read_back(const cos::Document& session, const cos::Document& saved);

}  // namespace ts::engine
