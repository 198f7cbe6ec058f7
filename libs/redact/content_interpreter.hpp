#pragma once
// The redaction content interpreter: walks one page's content streams (or a
// form's one stream) with the graphics and text state, removes what lies
// under the marks (or is hidden) and writes again only the streams that
// changed. It never edits objects in place and never fails.
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

// `streams` are the decoded content streams in order; `resources` the
// content's resource dictionary; `ctm` the starting matrix (the identity
// for a page). Counters go to the context's report, except in count-only
// mode, which only fills `found_count`.
RedactedContent redact_content_stream(cos::Document& document, RedactionContext& context,
                                      std::span<const cos::Bytes> streams,
                                      const cos::Dictionary& resources, const cos::Matrix& ctm);

}  // namespace ts::redact
