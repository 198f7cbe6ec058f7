#pragma once
// Changing the order in which a viewer moves between fields: a page's /Tabs
// by rows, columns or structure, or one field moved a place within its
// page's /Annots.
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/form_error.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

// The /Tabs a page gets: R, C, S, or none (removed).
enum class TabOrder : std::uint8_t { Rows = 0, Columns = 1, Structure = 2, Unspecified = 3 };

// The order a stored byte names; unknown values act as Rows.
TabOrder tab_order_from_byte(std::uint8_t value);

// Pages are changed in the given order; a missing page stops the walk with
// "page {} does not exist" (counted from 1), earlier pages changed.
std::expected<void, FormError> set_pages_tab_order(cos::Document& document,
                                                   std::span<const std::uint64_t> pages,
                                                   TabOrder order);

// One place towards the start (`earlier`) or the end of the tab order of the
// field's first page. The field's widgets move as a block into the slots the
// swapped fields held; the page's /Tabs goes so /Annots order holds.
std::expected<void, FormError> move_field_in_tab_order(cos::Document& document,
                                                       std::string_view full_name, bool earlier);

// The widget references of every field that lie on the page.
ReferenceSet widget_refs_on_page(std::span<const FormField> fields, std::size_t page);

// /Tabs removed from the page.
std::expected<void, FormError> remove_page_tabs(cos::Document& document, cos::Reference page);

}  // namespace ts::forms
