#pragma once
// Taking annotations off pages for sanitizing, and afterwards out of the
// structure tree: an annotation no page lists any more must not stay
// reachable through an object reference of a tag, or a full save would
// still write it.
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "redact/hidden_info_kind.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

// Every annotation that some page's /Annots lists by reference.
ObjectIdSet annotation_ids_on_pages(const cos::Document& document);

// Adds the annotations among `annotations` that the kinds select.
void select_annotations_to_remove(const cos::Document& document,
                                  std::span<const HiddenInfoKind> kinds,
                                  std::span<const cos::Object> annotations, ObjectIdSet& removal);

// The selected annotations and their pop-ups leave every page; with links
// and actions asked for, the remaining annotations lose their actions; the
// page keys of the kinds go. Every page is written back.
RedactResult<void> sanitize_pages(cos::Document& document, std::span<const HiddenInfoKind> kinds);

// Object references to `removed` leave the structure elements that hold
// them; an element left with nothing loses its descriptive texts too.
RedactResult<void> clean_tags_of_removed_annotations(cos::Document& document,
                                                     const ObjectIdSet& removed);

}  // namespace ts::redact
