#pragma once
// After pages were rewritten: the /XObject and /Properties entries of the
// page tree's shared and inherited resources, and of the forms they reach,
// that name removed objects no remaining content draws.
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

inline constexpr std::size_t kMaxResourceWalkIds = 1'000'000;

// A page-tree node with a /Resources key, and the leaf pages that take
// their resources from it.
struct HolderPages {
    ObjectId holder;
    std::vector<ObjectId> pages;
};

// In the order the depth-first walk of the page tree meets them.
std::vector<HolderPages> resource_holders(const cos::Document& document);

RedactResult<void> rewrite_page_resources(cos::Document& document,
                                          std::span<const ObjectId> removed_xobjects,
                                          std::span<const cos::Object> removed_properties);

}  // namespace ts::redact
