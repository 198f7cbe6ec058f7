/*
 * Adds, renames, deletes, moves and retargets bookmarks, and builds a bookmark tree from tagged
 * headings. A bookmark is addressed by a path of zero-based child indexes, and the empty path
 * stands for the top level. Changes to the structure follow one pattern: read the children of a
 * parent as a list, edit the list, hand it to relink_children, and call recount_outline once the
 * tree has its final shape. Functions that place an item return the path at which it ended up.
 */
#include "organize/bookmark_edits.hpp"

#include <algorithm>
#include <vector>

#include "base/white_space.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

bool blank(std::string_view title) { return base::trim_white_space(title).empty(); }

// The three nulls stand for left, top and zoom; a viewer keeps its current value for each.
cos::Object xyz_destination(cos::Reference page) {
    return cos::Array{cos::Object(page), cos::name_object("XYZ"), cos::Object::null(),
                      cos::Object::null(), cos::Object::null()};
}

// Page references by zero-based page index, collected once so that many headings can share them.
OutlineResult<std::vector<cos::Reference>> page_references(const cos::Document& document) {
    auto pages = collect_page_refs(document);
    if (!pages) return std::unexpected(OutlineError::from_organize(pages.error()));
    std::vector<cos::Reference> references;
    references.reserve(pages->size());
    for (const PageRef& page : *pages) references.push_back(page.reference);
    return references;
}

void remove_every(std::vector<cos::Reference>& list, cos::Reference item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Puts `item` among the children of `parent` and returns the index it got. A position past the end
// appends: with three children, position 10 becomes 3. Callers build their result path from the
// returned index, not from the one they asked for.
OutlineResult<std::uint64_t> insert_child(cos::Document& document, cos::Reference parent,
                                          cos::Reference item, std::uint64_t position) {
    std::vector<cos::Reference> children = outline_children_of(document, parent);
    const std::uint64_t at = std::min<std::uint64_t>(position, children.size());
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), item);
    if (auto linked = relink_children(document, parent, children); !linked) {
        return std::unexpected(linked.error());
    }
    return at;
}

bool is_open(const cos::Document& document, cos::Reference item) {
    const cos::SharedObject object = cos::get_object(document, item.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    // An item whose object is not a dictionary counts as closed.
    return dict && count_is_open(cos::dict_get(*dict, "Count"));
}

}  // namespace

OutlineResult<cos::Object> page_destination(const cos::Document& document, std::uint64_t page) {
    auto pages = collect_page_refs(document);
    if (!pages) return std::unexpected(OutlineError::from_organize(pages.error()));
    // `page` is zero-based, so a value equal to the page count is already out of range.
    if (page >= pages->size()) {
        return std::unexpected(OutlineError::from_organize(OrganizeError::page_not_found(page)));
    }
    return xyz_destination((*pages)[page].reference);
}

// Title and page are checked before the parent is resolved and the new object is added, so bad
// input for either adds nothing. The result is the parent path plus the index in use: under {2}
// with one child, position 9 gives {2, 1}.
OutlineResult<OutlinePath> add_bookmark(cos::Document& document, const OutlinePath& parent_path,
                                        std::uint64_t position, std::string_view title,
                                        std::uint64_t page) {
    if (blank(title)) return std::unexpected(OutlineError::of(OutlineError::Kind::EmptyTitle));
    auto destination = page_destination(document, page);
    if (!destination) return std::unexpected(destination.error());
    auto parent = resolve_bookmark_parent(document, parent_path);
    if (!parent) return std::unexpected(parent.error());
    cos::Dictionary item;
    cos::dict_set(item, "Title", cos::text_string_object(title));
    cos::dict_set(item, "Dest", std::move(*destination));
    const cos::Reference made{cos::add_object(document, std::move(item)), 0};
    auto at = insert_child(document, *parent, made, position);
    if (!at) return std::unexpected(at.error());
    // A closed or so far childless parent is opened so that the new bookmark shows. The 1 only
    // marks it as open, since a positive /Count means open; the recount comes afterwards. The top
    // level has no such state and is left out.
    if (!parent_path.empty() && !is_open(document, *parent)) {
        if (auto opened = update_object_key(document, *parent, "Count", cos::Object::integer(1));
            !opened) {
            return std::unexpected(opened.error());
        }
    }
    if (auto counted = recount_outline(document); !counted) return std::unexpected(counted.error());
    OutlinePath result = parent_path;
    result.push_back(*at);
    return result;
}

OutlineResult<void> rename_bookmark(cos::Document& document, const OutlinePath& path,
                                    std::string_view title) {
    if (blank(title)) return std::unexpected(OutlineError::of(OutlineError::Kind::EmptyTitle));
    auto found = find_bookmark(document, path);
    if (!found) return std::unexpected(found.error());
    return update_object_key(document, found->item, "Title", cos::text_string_object(title));
}

// Takes the item out of its parent's list, and whatever lies under it goes with it. This function
// itself removes no object from the document.
OutlineResult<void> delete_bookmark(cos::Document& document, const OutlinePath& path) {
    auto found = find_bookmark(document, path);
    if (!found) return std::unexpected(found.error());
    std::vector<cos::Reference> siblings = outline_children_of(document, found->parent);
    remove_every(siblings, found->item);
    if (auto linked = relink_children(document, found->parent, siblings); !linked) return linked;
    return recount_outline(document);
}

// Takes the item out first and inserts it second, so `position` counts among the siblings that
// remain. With A, B, C at the top level, moving {0} to position 2 gives B, C, A, and position 1
// gives B, A, C.
OutlineResult<OutlinePath> move_bookmark(cos::Document& document, const OutlinePath& path,
                                         const OutlinePath& new_parent, std::uint64_t position) {
    // True when `path` is a prefix of `new_parent` or equal to it: {1} cannot move under {1} or
    // {1, 0}. An empty path is a prefix of anything and is refused here too, which keeps
    // path.size() - 1 below from wrapping around.
    if (new_parent.size() >= path.size() &&
        std::equal(path.begin(), path.end(), new_parent.begin())) {
        return std::unexpected(OutlineError::of(OutlineError::Kind::MoveIntoItself));
    }
    auto found = find_bookmark(document, path);
    if (!found) return std::unexpected(found.error());
    std::vector<cos::Reference> siblings = outline_children_of(document, found->parent);
    remove_every(siblings, found->item);
    if (auto linked = relink_children(document, found->parent, siblings); !linked) {
        return std::unexpected(linked.error());
    }
    // The removal shifts later siblings, and what lies under them, up by one.
    OutlinePath target = new_parent;
    const std::size_t level = path.size() - 1;
    // Only a target that runs through a later sibling of the moved item is affected. Moving {0}
    // under {2} turns the target into {1}; moving {1, 0} under {1, 2, 3} turns it into {1, 1, 3}.
    // A target shorter than `path` does not reach that level and stays as it is.
    if (target.size() >= path.size() &&
        std::equal(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(level),
                   target.begin()) &&
        target[level] > path[level]) {
        --target[level];
    }
    auto parent = resolve_bookmark_parent(document, target);
    if (!parent) return std::unexpected(parent.error());
    auto at = insert_child(document, *parent, found->item, position);
    if (!at) return std::unexpected(at.error());
    if (auto counted = recount_outline(document); !counted) return std::unexpected(counted.error());
    // The adjusted target is returned, so the path is valid in the tree as it stands after the
    // move.
    target.push_back(*at);
    return target;
}

OutlineResult<void> set_bookmark_destination(cos::Document& document, const OutlinePath& path,
                                             std::uint64_t page) {
    // The destination is worked out first, so a page out of range is reported before the bookmark
    // is looked up or changed.
    auto destination = page_destination(document, page);
    if (!destination) return std::unexpected(destination.error());
    auto found = find_bookmark(document, path);
    if (!found) return std::unexpected(found.error());
    if (auto set = update_object_key(document, found->item, "Dest", std::move(*destination));
        !set) {
        return set;
    }
    // An outline item may have /Dest or /A but not both, so the old action has to go once the
    // destination is set.
    return update_object_key(document, found->item, "A", std::nullopt);
}

// Builds one root bookmark with the headings nested below it by level and puts it first at the top
// level. New items are collected in child lists and linked only when those lists are complete.
OutlineResult<OutlinePath> bookmarks_from_headings(cos::Document& document,
                                                   std::string_view root_title,
                                                   std::span<const TaggedHeading> headings) {
    if (headings.empty())
        return std::unexpected(OutlineError::of(OutlineError::Kind::NoTaggedHeadings));
    auto pages = page_references(document);
    if (!pages) return std::unexpected(pages.error());
    // All page indexes are checked before the first object is added, so the unchecked lookup in
    // the loop below stays in range.
    for (const TaggedHeading& heading : headings) {
        if (heading.page >= pages->size()) {
            return std::unexpected(
                OutlineError::from_organize(OrganizeError::page_not_found(heading.page)));
        }
    }
    // A bookmark under construction with the children gathered so far. Level 0 is used for the
    // root.
    struct Parent {
        cos::Reference item;
        std::uint8_t level = 0;
        std::vector<cos::Reference> children;
    };
    cos::Dictionary root_item;
    cos::dict_set(root_item, "Title", cos::text_string_object(root_title));
    const cos::Reference root{cos::add_object(document, std::move(root_item)), 0};
    // The chain of ancestors of the next heading, root first. An item that leaves the chain can
    // get no more children and moves to `finished`.
    std::vector<Parent> open{{root, 0, {}}};
    std::vector<Parent> finished;
    for (const TaggedHeading& heading : headings) {
        cos::Dictionary item;
        cos::dict_set(item, "Title", cos::text_string_object(heading.text));
        cos::dict_set(item, "Dest", xyz_destination((*pages)[heading.page]));
        if (heading.element) cos::dict_set(item, "SE", *heading.element);
        const cos::Reference made{cos::add_object(document, std::move(item)), 0};
        // Closes items at the same or a deeper level until a shallower one can be the parent.
        // Levels 1, 2, 2, 1 put both 2s under the first 1 and the last 1 under the root. A skipped
        // level adds no filler: after 1, a 3 becomes a direct child of the 1. The size test keeps
        // the root in place even for a heading of level 0.
        while (open.size() > 1 && open.back().level >= heading.level) {
            finished.push_back(std::move(open.back()));
            open.pop_back();
        }
        open.back().children.push_back(made);
        open.push_back({made, heading.level, {}});
    }
    // The last chain, root included, is still open when the headings run out and has to be linked
    // as well.
    while (!open.empty()) {
        finished.push_back(std::move(open.back()));
        open.pop_back();
    }
    for (const Parent& parent : finished) {
        if (auto linked = relink_children(document, parent.item, parent.children); !linked) {
            return std::unexpected(linked.error());
        }
        // Items with children are marked as open; leaves get no /Count here. The root is marked
        // further down, after it has been inserted.
        if (!parent.children.empty() && parent.item != root) {
            if (auto opened =
                    update_object_key(document, parent.item, "Count", cos::Object::integer(1));
                !opened) {
                return std::unexpected(opened.error());
            }
        }
    }
    auto outline = resolve_bookmark_parent(document, {});
    if (!outline) return std::unexpected(outline.error());
    if (auto at = insert_child(document, *outline, root, 0); !at)
        return std::unexpected(at.error());
    if (auto opened = update_object_key(document, root, "Count", cos::Object::integer(1));
        !opened) {
        return std::unexpected(opened.error());
    }
    // Comes last so that the count covers the root in its place and the open marks set above.
    if (auto counted = recount_outline(document); !counted) return std::unexpected(counted.error());
    // The root was inserted at position 0 of the top level, hence this path.
    return OutlinePath{0};
}

}  // namespace ts::organize
