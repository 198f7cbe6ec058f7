#pragma once
// Widgets that flattening would otherwise leave live: a chosen, visible
// widget without an appearance gets one built from its field first, as a
// viewer would draw it.
#include <cstdint>
#include <span>

#include "cos/page_tree.hpp"
#include "edit/flatten.hpp"

namespace ts::edit {

// Builds the missing appearances of the chosen, visible widgets of the
// pages, reading the form once. A widget whose field cannot be read, or
// whose appearance cannot be built, stays without one. A widget that cannot
// draw a character of its value is marked for check_drawable, which then
// refuses the request.
void build_missing_widget_appearances(cos::Document& document,
                                      std::span<const cos::PageEntry> entries,
                                      std::span<const std::uint64_t> pages, CommentScope comments,
                                      bool form_fields);

}  // namespace ts::edit
