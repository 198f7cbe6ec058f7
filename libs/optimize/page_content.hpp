#pragma once
// The inherited resources of a page, shared by the resolution measurement
// and fragment merging. Never fails.
#include <optional>

#include "content/page_content.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"

namespace ts::optimize {

// Decoding of page and form content stops here.
inline constexpr std::size_t kContentDecodeCap = content::kPageContentCap;

// A copy of the resources dictionary the page holds or inherits, looking at
// the page and at most 63 ancestors.
std::optional<cos::Dictionary> inherited_page_resources(const cos::Document& document,
                                                        cos::Reference page);

}  // namespace ts::optimize
