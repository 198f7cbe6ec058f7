#pragma once
// Destinations: explicit arrays, named destinations and action dictionaries.
#include <cstddef>
#include <optional>

#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// The object as it stands (not resolved): a page Reference through the page
// index, a non-negative Integer as the index itself (not compared with the
// page count); else none.
std::optional<std::size_t> destination_page_index(InspectContext& context, ObjectView object);

// Follows names, /D entries and references up to depth 8; callers pass 0.
std::optional<Destination> resolve_destination(InspectContext& context, ObjectView object,
                                               int depth = 0);

}  // namespace ts::inspect
