#pragma once
// One page of an Apply redactions run: its content rewritten without what
// lies under the marks, the changed streams stored as new objects, the
// page's own resources written, and its tags cleaned to match.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "cos/page_tree.hpp"
#include "redact/page_contents.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

// What the run-wide resource clean-up needs from every page.
struct RemovedResources {
    std::vector<ObjectId> xobjects;
    std::vector<cos::Object> properties;
};

// The page as the page list would give it now: the stored page object's
// entries, completed with the attributes `listed` inherited when the list
// was taken. A run adds no pages and changes no inherited attribute once
// the resources are localized, so one page list serves the whole run.
cos::PageEntry current_page_entry(const cos::Document& document, const cos::PageEntry& listed);

// A copy of the page's /Resources dictionary (a reference followed); empty
// when it has none.
cos::Dictionary page_resources(const cos::Document& document, const cos::Dictionary& page);

// Whether the run changed a stream or the XObjects the page draws.
bool changes_page(const RedactedContent& result);

// Stores the streams `result` changed as new objects and writes the page
// with them and with its own copy of `resources`, the XObjects the run
// added or stopped drawing accounted for and its property lists pruned.
// Gives the page's new decoded content, or none when nothing changed.
RedactResult<std::optional<PageContents>> store_page_changes(
    cos::Document& document, const cos::PageEntry& page, std::uint64_t index,
    const PageContents& contents, const cos::Dictionary& resources, RedactedContent& result,
    RemovedResources& removed);

// Localize the page's resources first. `listed` is the page as the run's
// page list gives it, `index` its zero-based position.
RedactResult<void> rewrite_redacted_page(cos::Document& document, const cos::PageEntry& listed,
                                         std::uint64_t index, std::span<const cos::Rect> marks,
                                         RedactionReport& report, RemovedResources& removed);

}  // namespace ts::redact
