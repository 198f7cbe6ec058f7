#pragma once
// Numbering the widgets of a form in the document's tab order: pages in
// order, and within a page by rows (/Tabs /R), by columns (/Tabs /C), or in
// /Annots order.
#include <cstddef>
#include <span>
#include <vector>

#include "forms/field_model.hpp"

namespace ts::forms {

enum class PageTabs { Annotations, Rows, Columns };

// Sets tab_index of every widget: absent for a widget on no page, otherwise
// 0, 1, 2 ... over the whole document. `page_orders` has one order per page;
// `annot_positions[f][w]` is the /Annots position of widget w of field f
// (read only for widgets with a page).
void number_tab_order(std::vector<FormField>& fields, std::span<const PageTabs> page_orders,
                      const std::vector<std::vector<std::size_t>>& annot_positions);

}  // namespace ts::forms
