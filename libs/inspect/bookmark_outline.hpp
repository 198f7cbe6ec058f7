#pragma once
// The document outline (bookmarks) as a tree: at most 10,000 bookmarks and
// 33 levels, read without recursion; a bookmark met again ends its chain.
#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

inline constexpr std::size_t kMostBookmarks = 10'000;
inline constexpr std::size_t kOutlineLevels = 33;

// Writes the summary's outline and outline_truncated, only when /Outlines
// has a /First.
void read_bookmark_outline(InspectContext& context, ObjectView catalog, StructureSummary& summary);

}  // namespace ts::inspect
