#pragma once
// The low-level outline routines shared by the bookmark edits, page deletion
// and page insertion: the root, an item's child list, relinking a child list
// and recomputing every /Count. Walks follow /First and /Next references
// only and stop at an item met before, so cyclic outlines end.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/object_copy.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

template <class T>
using OutlineResult = std::expected<T, OutlineError>;

using OutlinePath = std::vector<std::uint64_t>;

// The catalog's /Outlines when it is a reference (a direct dictionary there
// counts as no outline).
std::optional<cos::Reference> outline_root(const cos::Document& document);
// The node's children; each child taken joins `visited`.
std::vector<cos::Reference> outline_children(const cos::Document& document, cos::Reference node,
                                             ReferenceSet& visited);
std::vector<cos::Reference> outline_children_of(const cos::Document& document, cos::Reference node);

struct FoundBookmark {
    cos::Reference item;
    cos::Reference parent;
};
OutlineResult<FoundBookmark> find_bookmark(const cos::Document& document, const OutlinePath& path);
// The bookmark at a non-empty path, or the outline root (made when missing).
OutlineResult<cos::Reference> resolve_bookmark_parent(cos::Document& document,
                                                      const OutlinePath& path);
// Sets the key, or removes it without a value; writes only on a change.
OutlineResult<void> update_object_key(cos::Document& document, cos::Reference object,
                                      std::string_view key, std::optional<cos::Object> value);
// Writes /Parent, /Prev and /Next of the children and the parent's /First
// and /Last; /Count is left to recount_outline.
OutlineResult<void> relink_children(cos::Document& document, cos::Reference parent,
                                    std::span<const cos::Reference> children);
OutlineResult<void> recount_outline(cos::Document& document);

// A /Count that marks an item open: a whole number of at least 1.
bool count_is_open(const cos::Object* count);

}  // namespace ts::organize
