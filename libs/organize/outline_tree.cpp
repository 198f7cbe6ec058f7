/*
 * Walks a document's bookmark tree and rewrites its links and counts. A structural edit takes two
 * steps: relink_children rewrites the pointers of one sibling list, then recount_outline goes over
 * the tree from the root and derives each /Count from the links it finds, so the links must be
 * right first. Both write through update_object_key, which leaves an object alone when its value
 * already matches. A walk over several levels shares one `visited` set that starts with the root,
 * so an item is taken once for the whole tree, not once per list.
 */
#include "organize/outline_tree.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.hpp"
#include "cos/saturating.hpp"
#include "organize/dictionary_like.hpp"

namespace ts::organize {
namespace {

using cos::saturating_add;

// Capped at the largest signed value, so the negation in recount_outline can't overflow.
std::int64_t as_count(std::uint64_t n) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(n, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

bool count_is_open(const cos::Object* count) {
    if (!count) return false;
    // Infinity equals its own truncation and would pass the whole-number test below, so it is
    // turned away here.
    if (count->as_real() && !std::isfinite(*count->as_real())) return false;
    const std::optional<std::int64_t> value = cos::object_to_int(*count);
    // Turns away fractions such as 2.5, whatever whole number the conversion made of them.
    if (count->as_real() && std::trunc(*count->as_real()) != *count->as_real()) return false;
    return value && *value >= 1;
}

// Creates nothing: without a usable list, resolve_bookmark_parent makes one and recount_outline
// has nothing to do.
std::optional<cos::Reference> outline_root(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* dict = catalog->as_dict();
    if (!dict) return std::nullopt;
    const std::optional<cos::Reference> outlines = cos::dict_get_ref(*dict, "Outlines");
    if (!outlines) return std::nullopt;
    // A reference to an object that is gone (a deleted bookmark list) counts
    // as no bookmarks: a new list takes its place when one is written.
    if (!dictionary_of(*cos::get_object(document, outlines->number))) {
        base::logf(base::LogLevel::warn, "tessolan::organize",
                   "the bookmark list {} is missing; it is skipped", outlines->text());
        return std::nullopt;
    }
    return outlines;
}

// The insert in the loop condition both tests and records. With /First A, A's /Next B and B's
// /Next A, the result is A, B, because the third insert fails. An item that isn't a dictionary
// joins `visited` but not the result, and ends the list, as it has no /Next to follow.
std::vector<cos::Reference> outline_children(const cos::Document& document, cos::Reference node,
                                             ReferenceSet& visited) {
    std::vector<cos::Reference> children;
    const cos::SharedObject object = cos::get_object(document, node.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    std::optional<cos::Reference> next = dict ? cos::dict_get_ref(*dict, "First") : std::nullopt;
    while (next && visited.insert(*next).second) {
        const cos::SharedObject child = cos::get_object(document, next->number);
        const cos::Dictionary* child_dict = dictionary_of(*child);
        if (!child_dict) break;
        children.push_back(*next);
        next = cos::dict_get_ref(*child_dict, "Next");
    }
    return children;
}

std::vector<cos::Reference> outline_children_of(const cos::Document& document,
                                                cos::Reference node) {
    // Starting with the node itself ends a list that leads back to its own parent. Unlike the tree
    // walks, this knows nothing of items already taken under other parents.
    ReferenceSet visited{node};
    return outline_children(document, node, visited);
}

// Each index picks a child of the item found before it: {1, 0} is the first child of the second
// top-level item. For a path of one index the parent is the root. Only the lists along the path
// are read.
OutlineResult<FoundBookmark> find_bookmark(const cos::Document& document, const OutlinePath& path) {
    const std::optional<cos::Reference> root = outline_root(document);
    if (!root || path.empty()) return std::unexpected(OutlineError::no_bookmark_at(path));
    ReferenceSet visited{*root};
    FoundBookmark found{*root, *root};
    for (std::uint64_t index : path) {
        const std::vector<cos::Reference> children =
            outline_children(document, found.item, visited);
        if (index >= children.size()) return std::unexpected(OutlineError::no_bookmark_at(path));
        found.parent = found.item;
        found.item = children[index];
    }
    return found;
}

OutlineResult<cos::Reference> resolve_bookmark_parent(cos::Document& document,
                                                      const OutlinePath& path) {
    if (!path.empty()) {
        auto found = find_bookmark(document, path);
        if (!found) return std::unexpected(found.error());
        return found->item;
    }
    if (const std::optional<cos::Reference> root = outline_root(document)) return *root;
    const std::optional<cos::Reference> catalog = cos::trailer_root_ref(document.trailer);
    if (!catalog)
        return std::unexpected(OutlineError::from_organize(OrganizeError::no_page_tree()));
    // The editable catalog is obtained before the new list is added, so a failure here leaves no
    // unattached object in the document.
    auto edited = editable_dictionary(document, *catalog);
    if (!edited) return std::unexpected(OutlineError::from_organize(edited.error()));
    // The new root has no /First, /Last or /Count; relinking and recounting supply them.
    cos::Dictionary root;
    cos::dict_set(root, "Type", cos::name_object("Outlines"));
    const cos::Reference made{cos::add_object(document, std::move(root)), 0};
    cos::dict_set(*dictionary_of(*edited), "Outlines", made);
    cos::set_object(document, catalog->number, catalog->generation, std::move(*edited));
    return made;
}

OutlineResult<void> update_object_key(cos::Document& document, cos::Reference object,
                                      std::string_view key, std::optional<cos::Object> value) {
    const cos::SharedObject current = cos::get_object(document, object.number);
    const cos::Dictionary* dict = dictionary_of(*current);
    const cos::Object* old = dict ? cos::dict_get(*dict, key) : nullptr;
    // These two early returns come before the dictionary check, so removing a key from something
    // that isn't a dictionary succeeds, while setting one fails.
    if (!old && !value) return {};
    if (old && value && cos::objects_equal(*old, *value)) return {};
    if (!dict)
        return std::unexpected(OutlineError::from_pdf(cos::PdfError::not_dictionary(object)));
    // The current object is shared and read-only, so the change is made on a copy that then
    // replaces it.
    cos::Object copy = cos::clone_object(*current);
    if (value) {
        cos::dict_set(*dictionary_of(copy), key, std::move(*value));
    } else {
        cos::dict_remove(*dictionary_of(copy), key);
    }
    cos::set_object(document, object.number, object.generation, std::move(copy));
    return {};
}

// For children A, B, C: A gets no /Prev and /Next B, B gets /Prev A and /Next C, C gets /Prev B
// and no /Next. An empty list removes the parent's /First and /Last. Items left out of the list
// keep their old links, and a failure midway leaves the earlier children rewritten.
OutlineResult<void> relink_children(cos::Document& document, cos::Reference parent,
                                    std::span<const cos::Reference> children) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        const cos::Reference child = children[i];
        if (auto set = update_object_key(document, child, "Parent", cos::Object(parent)); !set)
            return set;
        std::optional<cos::Object> prev;
        if (i > 0) prev = cos::Object(children[i - 1]);
        if (auto set = update_object_key(document, child, "Prev", std::move(prev)); !set)
            return set;
        std::optional<cos::Object> next;
        if (i + 1 < children.size()) next = cos::Object(children[i + 1]);
        if (auto set = update_object_key(document, child, "Next", std::move(next)); !set)
            return set;
    }
    std::optional<cos::Object> first;
    std::optional<cos::Object> last;
    if (!children.empty()) {
        first = cos::Object(children.front());
        last = cos::Object(children.back());
    }
    if (auto set = update_object_key(document, parent, "First", std::move(first)); !set) return set;
    return update_object_key(document, parent, "Last", std::move(last));
}

// Children are finished before their parent, on an explicit stack, so deep nesting doesn't use up
// the call stack. Take a root with A and D, where A holds B and C: if A is open it gets 2 and adds
// 1 + 2, and the root gets 4. If A is closed it gets -2 and adds 1, and the root gets 2.
OutlineResult<void> recount_outline(cos::Document& document) {
    const std::optional<cos::Reference> root = outline_root(document);
    if (!root) return {};
    struct Frame {
        cos::Reference node;
        std::vector<cos::Reference> children;
        std::size_t next = 0;
        bool is_root = false;
        std::uint64_t visible = 0;
    };
    ReferenceSet visited{*root};
    std::vector<Frame> stack;
    stack.push_back({*root, outline_children(document, *root, visited), 0, true, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            // `next` moves on before the push below, which may reallocate the stack and leave
            // `top` dangling.
            const cos::Reference child = top.children[top.next++];
            std::vector<cos::Reference> grandchildren = outline_children(document, child, visited);
            stack.push_back({child, std::move(grandchildren), 0, false, 0});
            continue;
        }
        const Frame done = std::move(top);
        stack.pop_back();
        std::optional<cos::Object> count;
        if (!done.children.empty()) {
            // The old sign carries the open state, so it is read before being overwritten. An item
            // that had no /Count and now has children comes out closed.
            bool open = done.is_root;
            if (!done.is_root) {
                const cos::SharedObject item = cos::get_object(document, done.node.number);
                const cos::Dictionary* dict = dictionary_of(*item);
                open = dict && count_is_open(cos::dict_get(*dict, "Count"));
            }
            const std::int64_t n = as_count(done.visible);
            count = cos::Object::integer(open ? n : -n);
        }
        if (auto set = update_object_key(document, done.node, "Count", std::move(count)); !set)
            return set;
        if (stack.empty()) break;
        // Read again because the update may have replaced the object. A childless item has just
        // lost its /Count and adds only itself.
        const cos::SharedObject item = cos::get_object(document, done.node.number);
        const cos::Dictionary* dict = dictionary_of(*item);
        std::uint64_t adds = 1;
        if (dict && count_is_open(cos::dict_get(*dict, "Count")))
            adds = saturating_add(adds, done.visible);
        stack.back().visible = saturating_add(stack.back().visible, adds);
    }
    return {};
}

}  // namespace ts::organize
