#pragma once
// Layers: content streams appended to a page (over or behind its own
// content), each marked with /TSMark, and their removal by decoration kind.
#include <cstdint>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/layer_marker.hpp"

namespace ts::edit {

// Adds `content` as a Flate stream marked `name`: first in /Contents when
// `behind`, otherwise last, after wrapping the page's own content once when
// what it leaves open would reach the layer. The page is stored with its
// /Contents as a direct array. `page` must be the page's own object.
EditResult<void> append_page_content(cos::Document& document, cos::Reference page,
                                     std::string_view name, cos::Bytes content, bool behind);

// Takes the layers of one kind off the given pages (all indices are checked
// first) and unwraps a page's own content when no layer follows its wrapper
// any more. Returns the number of layers removed (wrappers not counted).
EditResult<std::uint64_t> remove_page_decorations(cos::Document& document,
                                                  std::span<const std::uint64_t> pages,
                                                  DecorationKind kind);

// Stores a copy of the page object with /Contents set to a direct array.
EditResult<void> set_page_contents(cos::Document& document, cos::Reference page,
                                   std::vector<cos::Object> contents);

}  // namespace ts::edit
