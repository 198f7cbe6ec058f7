#pragma once
// The everyday page edits: rotating, moving, reversing and inserting a blank
// page, and the effective rotation of a page. Page indices are positions in
// collect_page_refs's list, all checked before anything changes.
#include <cstdint>
#include <span>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// Adds `degrees` (a multiple of 90) to each listed page's rotation, written
// on the page itself; an index given twice turns its page twice.
OrganizeResult<void> rotate_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                  std::int64_t degrees);

// 0, 90, 180 or 270: a /Rotate that is not a quarter turn reads as the
// nearest one, as the view draws it.
OrganizeResult<std::int64_t> effective_page_rotation(const cos::Document& document,
                                                     std::uint64_t page);

// Moves the listed pages, as one block in their document order, before
// `target` counted among the pages that stay.
OrganizeResult<void> move_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                std::uint64_t target);

// Puts the listed pages back into their own positions in reverse order.
OrganizeResult<void> reverse_pages(cos::Document& document, std::span<const std::uint64_t> pages);

// A new empty page of width by height points before `position` (a larger
// position appends); gives its reference.
OrganizeResult<cos::Reference> insert_blank_page(cos::Document& document, std::uint64_t position,
                                                 double width, double height);

}  // namespace ts::organize
