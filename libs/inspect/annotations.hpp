#pragma once
// The annotation inventory: every page's /Annots sorted into comments, links
// and file attachments. Pages are visited in page order, a page listed more
// than once only under its last index, so links and attachments keep a
// fixed order; comments are sorted by page, then top edge downwards.
#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// /State elements of a layer-state action looked at.
inline constexpr std::size_t kLayerStateElements = 1024;
// Longest file name of a remote go-to, and longest remote destination name.
inline constexpr std::size_t kRemoteFileBytes = 4096;
inline constexpr std::size_t kRemoteNameBytes = 1024;

// Appends to the summary's comments, links and attachments (each at most the
// list cap) and may set has_javascript. The /Annots elements examined count
// against one walk budget.
void collect_annotations(InspectContext& context, StructureSummary& summary);
// Appends the same comments alone, reading no link targets or attachments.
void collect_comments(InspectContext& context, StructureSummary& summary);

}  // namespace ts::inspect
