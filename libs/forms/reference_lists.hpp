#pragma once
// Appending to and replacing in the reference lists of a parent field
// (/Kids) and a page (/Annots). A list that is an array object of its own
// stays one: the new reference goes into that object and its holder keeps
// the reference to it. No duplicate check is made.
#include <cstdint>
#include <optional>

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

// A page's /Annots items and, when /Annots refers to an array object, that
// object's reference.
struct PageAnnots {
    cos::Array items;
    std::optional<cos::Reference> array_object;
};

// Nothing when the page is neither a dictionary nor a stream or has no
// /Annots; a value that is no array gives no items.
std::optional<PageAnnots> read_page_annots(const cos::Document& document, cos::Reference page);

// /Annots of the page as a direct array of `items`.
WriteResult set_page_annots(cos::Document& document, cos::Reference page, cos::Array items);

// `items` stored where `annots` came from: into the array object it refers
// to, or as the page's direct /Annots.
WriteResult store_page_annots(cos::Document& document, cos::Reference page,
                              const PageAnnots& annots, cos::Array items);

}  // namespace ts::forms
