#pragma once
// Adding, finding, changing and deleting the text boxes and pictures the
// program added, addressed by page index and position among the page's
// added items (both 0-based, in listing order).
#include <cstdint>

#include "cos/document.hpp"
#include "edit/added_content.hpp"
#include "edit/added_items.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

// Answers the new item's position on its page.
EditResult<std::uint64_t> add_item(cos::Document& document, std::uint64_t page,
                                   const AddedContent& content);
EditResult<AddedItem> find_added_item(const cos::Document& document, std::uint64_t page,
                                      std::uint64_t position);
// Rewrites the item's stream in place: it keeps its position.
EditResult<void> update_added_item(cos::Document& document, std::uint64_t page,
                                   std::uint64_t position, const AddedContent& content);
// Takes the item's stream out of the page's /Contents with the fallback
// fonts only it used; stores nothing before every check has passed.
EditResult<void> delete_added_item(cos::Document& document, std::uint64_t page,
                                   std::uint64_t position);

}  // namespace ts::edit
