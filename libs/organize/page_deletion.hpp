#pragma once
// Deleting pages, and replacing pages with copies from another document.
// A deletion cleans up after itself: page labels move onto the pages that
// remain, widgets on deleted pages leave the field tree, named destinations,
// bookmark and link destinations and an opening action that led to a
// deleted page go, and the page objects are marked deleted. Replacing keeps
// each target page's object (so everything pointing at it stays valid) and
// moves the new content into it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "cos/document.hpp"
#include "organize/object_copy.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

using RemovedNames = std::unordered_set<std::string>;

OrganizeResult<void> delete_pages(cos::Document& document, std::span<const std::uint64_t> pages);
OrganizeResult<void> replace_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                   const cos::Document& source,
                                   std::span<const std::uint64_t> source_pages);

// Removes the entries that lead to a deleted page, adding their keys to
// `removed`; tells whether any went.
bool prune_named_destinations(const cos::Document& document, cos::Dictionary& dests,
                              const ReferenceSet& deleted, RemovedNames& removed);
// Prunes the /Dests name tree; a root held directly comes back when it
// changed, indirect nodes are stored in place.
OrganizeResult<std::optional<cos::Object>> prune_dests_tree(cos::Document& document,
                                                            const cos::Object& root,
                                                            const ReferenceSet& deleted,
                                                            RemovedNames& removed);

}  // namespace ts::organize
