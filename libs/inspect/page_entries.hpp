#pragma once
// The entries the per-page readers take from every page's dictionary, found
// in one pass over each page instead of one look-up per reader and key.
#include <optional>
#include <vector>

#include "inspect/inspect_source.hpp"

namespace ts::inspect {

struct PageEntries {
    // The page's dictionary; none when it cannot be read, and then every
    // entry below is none too.
    std::optional<ObjectView> dict;
    // The values as the page holds them, unresolved; none when absent.
    std::optional<ObjectView> resources;
    std::optional<ObjectView> parent;
    std::optional<ObjectView> annots;
    std::optional<ObjectView> trans;
    std::optional<ObjectView> dur;
};

// One record per id, in the order given.
std::vector<PageEntries> read_page_entries(InspectSource& source,
                                           const std::vector<ObjectId>& page_ids);

}  // namespace ts::inspect
