/*
 * Removes a comment by rewriting the page's /Annots without it and without what hangs on it.
 * delete_comment checks the address and the lock, removal_set collects the keys of all annotations
 * to go, and the remaining elements are copied in their old order to a new list. The links are
 * indexed once by children_by_parent, then followed from the chosen comment outwards.
 */
#include "annot/delete_comment.hpp"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "annot/comment_model.hpp"

namespace ts::annot {
namespace {

// Packs number and generation into one hashable value, with the generation in the low 16 bits: 4 0
// R becomes 262144 and 4 1 R becomes 262145.
std::uint64_t key_of(cos::Reference ref) {
    return (std::uint64_t{ref.number} << 16) | ref.generation;
}

// The page's elements by the annotation they name through /IRT or /Parent,
// read once, so that a long chain of replies costs one walk instead of one
// scan of the page per level.
std::unordered_map<std::uint64_t, std::vector<cos::Reference>> children_by_parent(
    const cos::Document& document, const PageAnnots& annots) {
    std::unordered_map<std::uint64_t, std::vector<cos::Reference>> children;
    for (const cos::Object& element : annots) {
        const cos::Reference* ref = element.as_ref();
        // A direct dictionary has no reference to record, so it is not taken along as someone's
        // reply.
        if (!ref) continue;
        const cos::SharedObject object = cos::get_object(document, ref->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict) continue;
        const auto irt = cos::dict_get_ref(*dict, "IRT");
        const auto parent = cos::dict_get_ref(*dict, "Parent");
        if (irt) children[key_of(*irt)].push_back(*ref);
        // An element naming two different annotations is listed under both, and under one only
        // once if they are the same.
        if (parent && (!irt || key_of(*parent) != key_of(*irt))) {
            children[key_of(*parent)].push_back(*ref);
        }
    }
    return children;
}

// The comment with every page element that replies to it or belongs to it,
// however deep, and the pop-ups of all of them.
std::unordered_set<std::uint64_t> removal_set(const cos::Document& document,
                                              const PageAnnots& annots, cos::Reference comment) {
    const auto children = children_by_parent(document, annots);
    std::unordered_set<std::uint64_t> removed{key_of(comment)};
    std::vector<cos::Reference> pending{comment};
    auto add = [&](cos::Reference ref) {
        // Only a key seen for the first time is queued. This ends the walk when links form a loop,
        // as when a comment names its pop-up through /Popup and the pop-up names it back through
        // /Parent.
        if (removed.insert(key_of(ref)).second) pending.push_back(ref);
    };
    // An explicit stack instead of recursion, so the length of a reply chain does not consume call
    // stack.
    while (!pending.empty()) {
        const cos::Reference ref = pending.back();
        pending.pop_back();
        if (auto found = children.find(key_of(ref)); found != children.end()) {
            for (cos::Reference child : found->second) add(child);
        }
        // An object that fails to load merely contributes no pop-up; its children were already
        // added.
        auto loaded = cos::load_object(document, ref.number);
        const cos::Dictionary* dict = loaded ? dictionary_of(**loaded) : nullptr;
        if (const auto popup = dict ? cos::dict_get_ref(*dict, "Popup") : std::nullopt) add(*popup);
    }
    return removed;
}

}  // namespace

AnnotResult<void> delete_comment(cos::Document& document, std::size_t page, std::size_t index) {
    auto id = page_id_for_writing(document, page);
    if (!id) return std::unexpected(id.error());
    const cos::Reference page_id = *id;
    const PageAnnots annots = page_annots(document, page_id.number);
    if (index >= annots.size()) {
        return std::unexpected(AnnotError{AnnotError::NoSuchComment{page, index}});
    }
    std::unordered_set<std::uint64_t> removed;
    if (const cos::Reference* ref = annots[index].as_ref()) {
        // Only the chosen comment's lock is tested. Replies and pop-ups go with it whatever their
        // own flags say.
        if (annotation_flags(document, ref->number) & kFlagLocked) {
            return std::unexpected(AnnotError{AnnotError::Refused{"the comment is locked"}});
        }
        removed = removal_set(document, annots, *ref);
    }
    std::vector<cos::Object> kept;
    kept.reserve(annots.size());
    for (std::size_t i = 0; i < annots.size(); ++i) {
        const cos::Reference* ref = annots[i].as_ref();
        // The index test covers a direct dictionary, which has no key. The key test also drops
        // repeated references to a removed annotation.
        if (i == index || (ref && removed.contains(key_of(*ref)))) continue;
        kept.push_back(annots[i]);
    }
    return write_page_annots(document, page_id, std::move(kept));
}

}  // namespace ts::annot
