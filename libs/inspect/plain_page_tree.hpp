#pragma once
// Page entries read from an inspection source instead of the rendering
// parser, for page trees plain enough that the rendering parser's own walk
// finds the very same pages and values: every node a dictionary met once,
// inner nodes /Type /Pages with /Kids arrays of references, leaves /Type
// /Page without /Kids, each /Parent a reference to the node listing it, and
// box, rotation and unit entries of plain numbers. Anything else gives none,
// and the rendering parser is asked. Spares it parsing every page object a
// second time when the object layer has already read them.
#include <cstddef>
#include <optional>
#include <vector>

#include "inspect/inspect_source.hpp"
#include "inspect/page_entries.hpp"
#include "render/page_geometry.hpp"

namespace ts::inspect {

// Deeper trees are left to the rendering parser's page map.
inline constexpr int kPlainTreeDepth = 64;

struct PlainTreePages {
    std::vector<render::PageEntry> entries;
    // Each page's entries as read_page_entries reads them, taken from the
    // walk's own read of every page dictionary.
    std::vector<PageEntries> page_entries;
    // The tree is also as the rendering parser's own lookups by index need
    // it: no inner node deeper than they track and every /Count the pages
    // under its node, so that parser may take the count without its walk.
    bool lookups_as_is = false;
};

// One entry per page in page order when the tree is plain and holds exactly
// `expected_pages` pages; none otherwise.
std::optional<PlainTreePages> plain_tree_page_entries(InspectSource& source,
                                                      std::size_t expected_pages);

}  // namespace ts::inspect
