#pragma once
// The fonts a document draws with: those that "Tf" selects in page content,
// in the forms, tiling patterns and glyph procedures it draws, and in
// annotation appearances. A font that only a form's /DR lists is not drawn.
#include <optional>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "cos/page_tree.hpp"
#include "preflight/device_colour.hpp"

namespace ts::preflight {

using FontReferences = std::unordered_set<cos::Reference, ReferenceHash>;

// Nothing when some content could not be read whole or the walk passed its
// budget: then no font can be left out.
std::optional<FontReferences> drawn_fonts(const cos::Document& document,
                                          const std::vector<cos::PageEntry>& pages);

}  // namespace ts::preflight
