#pragma once
// Every font the pages use, once per (name, subtype, embedded), with what
// would be drawn in place of a font that is not embedded and why.
#include <vector>

#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// Appends to `entries`, then sorts them by name (stable). The font entries
// examined count against one walk budget; the report ends when it is spent.
// At most the list cap of entries.
void collect_font_report(InspectContext& context, std::vector<FontReportEntry>& entries);

}  // namespace ts::inspect
