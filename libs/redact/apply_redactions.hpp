#pragma once
// Applying pending redaction marks for good: what lies under them leaves
// the page content, the forms and images it draws, the resources, the tags,
// the annotations and the form fields; each mark's overlay is drawn in its
// place, and a counting pass must then find nothing left under the marks.
// The document is changed step by step and not restored on failure: run it
// on a copy and drop the copy when it fails.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "redact/page_contents.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"
#include "redact/xfa_removal.hpp"

namespace ts::redact {

// `pages`: zero-based indexes whose marks are applied; every mark without.
// An XFA form loses its XFA through `xfa`.
RedactResult<RedactionReport> apply_redactions(cos::Document& document,
                                               std::optional<std::span<const std::uint64_t>> pages,
                                               const XfaRemoval& xfa);

// The page's decoded streams without the overlays an earlier apply stamped.
std::vector<cos::Bytes> contents_without_overlays(const cos::Document& document,
                                                  const PageContents& contents);

}  // namespace ts::redact
