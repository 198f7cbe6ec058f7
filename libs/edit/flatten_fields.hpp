#pragma once
// The form's field tree after flattening: fields whose widgets left the
// pages are taken out, and parents left without kids with them.
#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/flatten_support.hpp"

namespace ts::edit {

// With `only_placed` the fields without kids that no page lists in its
// /Annots go as well. Writes only when the /Fields list or some field
// changes, or a widget was flattened.
EditResult<void> prune_flattened_fields(cos::Document& document,
                                        const ReferenceSet& flattened_widgets, bool only_placed);

}  // namespace ts::edit
