#pragma once
// The properties pass: everything the inspector shows about a document as a
// whole, read in a fixed order into a summary whose page records are set.
// It never fails; what cannot be read keeps its default. The font report
// is not part of it: only one dialog shows it, so it is read when asked for.
#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// Custom information entries kept.
inline constexpr std::size_t kCustomInfoEntries = 256;

// `kept_fields`, when given, are taken as the form's fields instead of
// walking the form (see read_form_fields).
void read_document_properties(InspectContext& context, StructureSummary& summary,
                              const std::vector<InspectField>* kept_fields = nullptr);

// One record per page with a /Trans dictionary or a usable /Dur.
void read_page_transitions(InspectContext& context, StructureSummary& summary);

}  // namespace ts::inspect
