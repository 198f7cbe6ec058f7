#pragma once
// The form field inventory: field trees walked from the catalog's /AcroForm
// /Fields and from the widgets of every page, one record per terminal field,
// and the document's XFA state.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// Deepest level below a top field that is still walked.
inline constexpr int kFieldDepth = 32;
// Longest /Parent chain followed from a widget, counting the widget.
inline constexpr std::size_t kWidgetParentChain = 64;

using FieldVisited = std::unordered_set<ObjectId, ObjectIdHash>;

// What a field hands its kids.
struct InheritedField {
    std::optional<std::string> field_type;
    std::string full_name;
    std::optional<std::int64_t> flags;
};

// One form walk: the fields collected so far, the fields reached by
// reference, and the budget of /Kids and /Annots elements every call of the
// walk shares. Direct fields are never recorded, so a /Kids array shared by
// reference can double the records at every level: the budget and the list
// cap end such a walk early.
struct FieldWalk {
    std::vector<InspectField>& fields;
    FieldVisited visited;
    WalkBudget budget;
};

// Appends one record per terminal field below `field` (an element of /Fields
// or /Kids, not yet resolved); callers pass no inherited values and depth 0.
void collect_form_field(InspectContext& context, ObjectView field,
                        const std::optional<InheritedField>& inherited, FieldWalk& walk,
                        int depth = 0);

// The top field above a widget, unless that field was collected already or
// the chain loops or runs past kWidgetParentChain.
std::optional<ObjectId> find_widget_root_field(InspectContext& context, ObjectId widget,
                                               const FieldVisited& visited);

// Both passes over the catalog's fields, then has_javascript when a field
// has actions, then xfa_needs_rendering. `kept`, fields an earlier reading
// of the same unchanged field objects found, stand in for the two passes.
void read_form_fields(InspectContext& context, ObjectView catalog, StructureSummary& summary,
                      const std::vector<InspectField>* kept = nullptr);

}  // namespace ts::inspect
