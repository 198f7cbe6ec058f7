#pragma once
// The document's optional-content groups (layers) with their visibility in
// the default configuration, and that configuration's radio-button groups.
#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// References read over all radio-button groups together.
inline constexpr std::size_t kRadioGroupReferences = 4096;

// Appends to the summary's layers (at most the list cap) and replaces its
// radio_groups.
void read_layers(InspectContext& context, ObjectView catalog, StructureSummary& summary);

}  // namespace ts::inspect
