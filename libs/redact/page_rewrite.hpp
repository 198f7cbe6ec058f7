#pragma once
// One page of an Apply redactions run: its content rewritten without what
// lies under the marks, the changed streams stored as new objects, the
// page's own resources written, and its tags cleaned to match.
#include <cstdint>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

// What the run-wide resource clean-up needs from every page.
struct RemovedResources {
    std::vector<ObjectId> xobjects;
    std::vector<cos::Object> properties;
};

// Localize the page's resources first. `page` is the zero-based index.
RedactResult<void> rewrite_redacted_page(cos::Document& document, std::uint64_t page,
                                         std::span<const cos::Rect> marks, RedactionReport& report,
                                         RemovedResources& removed);

}  // namespace ts::redact
