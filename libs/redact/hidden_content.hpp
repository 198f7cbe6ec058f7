#pragma once
// Content a reader cannot see: text drawn invisibly or off the visible box,
// and content of the layers the default configuration hides. Counted, or
// taken out of the pages with the redaction interpreter.
#include <cstdint>

#include "cos/document.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

struct HiddenContent {
    std::uint64_t total = 0;
    // Hidden groups that content which stays still depends on.
    ObjectIdSet needed_hidden_groups;
};

// Without `apply` the document is not changed and unreadable pages are
// passed over; with it, the first failure ends the call.
RedactResult<HiddenContent> remove_hidden_page_content(cos::Document& document, bool hidden_text,
                                                       bool hidden_layers, bool apply);

}  // namespace ts::redact
