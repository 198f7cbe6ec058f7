#pragma once
// What flattening asks of each annotation before drawing it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cos/page_tree.hpp"
#include "edit/edit_error.hpp"
#include "edit/flatten.hpp"

namespace ts::edit {

// The dictionary of an /Annots element: a dictionary, or a reference to a
// dictionary or stream object; nothing for anything else.
std::optional<cos::Dictionary> annotation_dict(const cos::Document& document,
                                               const cos::Object& element);

bool is_widget(const cos::Dictionary& annot);
// /F with the Hidden or NoView bit; a real counts only when whole.
bool is_hidden(const cos::Document& document, const cos::Dictionary& annot);

// The elements of the page's /Annots when it is (or refers to) an array.
std::optional<cos::Array> page_annotations(const cos::Document& document,
                                           const cos::Dictionary& page);

// Refuses the request when a chosen, visible annotation shows, or would be
// drawn with, "?" in place of a character. Reads only.
EditResult<void> check_drawable(const cos::Document& document,
                                std::span<const cos::PageEntry> entries,
                                std::span<const std::uint64_t> pages, CommentScope comments,
                                bool form_fields);

}  // namespace ts::edit
