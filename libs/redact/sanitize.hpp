#pragma once
// Removing the chosen kinds of hidden information from a document. The
// document is changed step by step and not restored on failure: run it on
// a copy and drop the copy when it fails.
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "redact/hidden_info_kind.hpp"
#include "redact/redact_error.hpp"

namespace ts::redact {

// The kinds the document held, in the order asked, with their counts;
// NoMarks when it held none of them (or has no catalog).
RedactResult<std::vector<HiddenInfoCount>> sanitize_document(cos::Document& document,
                                                             std::span<const HiddenInfoKind> kinds);

// Every kind, and the redaction marks that were never applied; a document
// that holds none is a success with nothing listed.
RedactResult<std::vector<HiddenInfoCount>> sanitize_all_kinds(cos::Document& document);

}  // namespace ts::redact
