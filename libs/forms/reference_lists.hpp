#pragma once
// Appending to and replacing in the reference lists of a parent field
// (/Kids) and a page (/Annots). A list that is an array object of its own
// stays one: the new reference goes into that object and its holder keeps
// the reference to it. No duplicate check is made.
#include <cstdint>

#include "cos/document.hpp"
#include "forms/field_writers.hpp"

namespace ts::forms {

// /Kids of `parent` gains a reference to (kid, 0).
WriteResult add_kid_reference(cos::Document& document, cos::Reference parent, std::uint32_t kid);

// /Annots of `page` gains a reference to (widget, 0).
WriteResult add_widget_to_page(cos::Document& document, cos::Reference page, std::uint32_t widget);

// /Annots of `page` becomes `annots` (its current items) with every
// reference to `old_widget` replaced by `new_widget`, as a direct array.
WriteResult replace_annotation_reference(cos::Document& document, cos::Reference page,
                                         cos::Array annots, cos::Reference old_widget,
                                         cos::Reference new_widget);

}  // namespace ts::forms
