#pragma once
// The ordered page list of the organize operations, with the attributes each
// page inherits, and its writing back as one flat page tree. The list is
// cos::collect_pages's, so a page index names the same page here as in the
// view and every other library.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// The inheritable page attributes, always handled in this order.
inline constexpr std::array<std::string_view, 4> kInheritable = {"Resources", "MediaBox",
                                                                  "CropBox", "Rotate"};

struct PageRef {
    // As written in the parent's /Kids; number 0 for a page written directly
    // into /Kids, which has no object of its own.
    cos::Reference reference;
    // The effective value of each inheritable attribute set on the page or
    // an ancestor, in kInheritable order. Values inherited from one node are
    // shared between the pages, not copied.
    std::vector<std::pair<std::string, cos::Object>> inherited;
    // The dictionary of a page written directly into /Kids; null otherwise.
    std::shared_ptr<const cos::Dictionary> direct;

    const cos::Object* inherited_value(std::string_view key) const;
};

// The catalog's /Pages node (the catalog may be a dictionary stored directly
// in the trailer, as the page list accepts it).
OrganizeResult<cos::Reference> page_tree_root(const cos::Document& document);

OrganizeResult<std::vector<PageRef>> collect_page_refs(const cos::Document& document);

OrganizeResult<std::uint64_t> count_pages(const cos::Document& document);

// Every index below `page_count`, checked in order before anything changes.
OrganizeResult<void> check_page_indices(std::span<const std::uint64_t> indices,
                                        std::uint64_t page_count);

// Makes the root node list exactly `pages`, in order, as its direct kids, and
// pushes the inherited attributes into the pages. A direct page, a page
// listed again and a page that is the root node itself are each given an
// object of their own first; an inherited dictionary or array that was held
// directly in a node becomes one new object that the pages share.
OrganizeResult<void> write_page_tree(cos::Document& document, std::span<const PageRef> pages);

// When a page at one of `indices` is written directly into /Kids, gives
// every such page an object of its own (cos::give_direct_pages_objects) and
// lists `pages` again, so that the page can be changed by number.
OrganizeResult<void> own_page_objects(cos::Document& document, std::vector<PageRef>& pages,
                                      std::span<const std::uint64_t> indices);

}  // namespace ts::organize
