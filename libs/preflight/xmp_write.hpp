#pragma once
// The XMP packet that identifies a converted document as PDF/A, with a copy
// of its document information.
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "preflight/pdfa_level.hpp"

namespace ts::preflight {

// The whole packet, line feeds only, no padding; it identifies the file
// as `level` only when one is given.
std::string build_pdfa_xmp(const cos::Document& document, std::optional<PdfaLevel> level);

// The text of the String under `key` in the trailer's /Info; none when it
// is missing, empty or of another kind.
std::optional<std::string> info_text(const cos::Document& document, std::string_view key);

// &, <, > and the double quote as entities; the apostrophe stays.
std::string escape_xmp_text(std::string_view text);

// A PDF date ("D:YYYYMMDDHHmmSS+HH'mm'", any tail may be missing) in XMP form
// ("YYYY-MM-DDTHH:mm:SS+HH:mm"); none without at least four digits.
std::optional<std::string> xmp_date(std::string_view text);

}  // namespace ts::preflight
