/*
 * Walks the page tree from the catalog and turns pages embedded in a Kids array into objects of
 * their own. The walk keeps a stack of node references, edits a copy of each node's array and
 * stores it only if something moved. Writers go through pages_for_writing, which runs the walk
 * only when a chosen page needs it and then collects the page list anew.
 */
#include "edit/direct_pages.hpp"

#include <algorithm>
#include <unordered_set>

namespace ts::edit {
namespace {

// The pointer leads into the object, so the caller must keep that object alive while using it.
const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Stream* stream = object.as_stream()) return &stream->dict;
    return object.as_dict();
}

// A reference is not a dictionary, so kids that already have an object are left alone.
bool is_direct_page(const cos::Object& kid) {
    const cos::Dictionary* dict = kid.as_dict();
    return dict && cos::dict_get_name(*dict, "Type") == "Page";
}

// Replaces the direct pages of `kids` by references to new objects.
std::size_t lift_kids(cos::Document& document, cos::Array& kids, cos::Reference parent) {
    std::size_t lifted = 0;
    for (cos::Object& kid : kids) {
        if (!is_direct_page(kid)) continue;
        // The dictionary must be copied out before the kid is overwritten below, since that
        // assignment destroys it. If the new object gets number 12, an array of 5 0 R and one
        // embedded page becomes 5 0 R, 12 0 R.
        cos::Dictionary page = *kid.as_dict();
        cos::dict_set(page, "Parent", cos::Object(parent));
        const std::uint32_t number = cos::add_object(document, std::move(page));
        kid = cos::Object(cos::Reference{number, 0});
        ++lifted;
    }
    return lifted;
}

}  // namespace

std::size_t give_direct_pages_objects(cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    if (!root) return 0;
    const cos::SharedObject catalog = cos::resolve_object(document, *root);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    if (!catalog_dict) return 0;
    auto pages_root = cos::dict_get_ref(*catalog_dict, "Pages");
    if (!pages_root) return 0;

    std::size_t lifted = 0;
    std::vector<cos::Reference> pending{*pages_root};
    std::unordered_set<std::uint32_t> seen;
    std::size_t visits = 0;
    // A damaged tree may contain loops: seen handles each node once, and the visit limit bounds
    // the walk as a whole.
    while (!pending.empty() && visits++ < cos::kPageTreeVisits) {
        const cos::Reference node_ref = pending.back();
        pending.pop_back();
        if (!seen.insert(node_ref.number).second) continue;
        const cos::SharedObject node = cos::get_object(document, node_ref.number);
        const cos::Dictionary* dict = dictionary_of(*node);
        if (!dict) continue;
        const cos::Object* kids = cos::dict_get(*dict, "Kids");
        if (!kids) continue;
        // The kids are either the node's own array or an array object.
        cos::Array array;
        std::optional<cos::Reference> array_ref;
        if (const cos::Array* direct = kids->as_array()) {
            array = *direct;
        } else if (const cos::Reference* ref = kids->as_ref()) {
            const cos::SharedObject target = cos::get_object(document, ref->number);
            if (!target->as_array()) continue;
            array = *target->as_array();
            array_ref = *ref;
        } else {
            continue;
        }
        // References are collected before lifting; afterwards the array also names the new pages,
        // which have no need of a visit.
        for (const cos::Object& kid : array) {
            if (const cos::Reference* ref = kid.as_ref()) pending.push_back(*ref);
        }
        const std::size_t moved = lift_kids(document, array, node_ref);
        if (moved == 0) continue;
        lifted += moved;
        if (array_ref) {
            // A separate array object is replaced under its own number, and the node that refers
            // to it stays untouched.
            cos::set_object(document, array_ref->number, array_ref->generation,
                            cos::Object(std::move(array)));
        } else {
            cos::Object copy = cos::clone_object(*node);
            cos::Dictionary* copy_dict =
                copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
            // The clone has the same kind as the node, whose dictionary was found above, so
            // copy_dict is not null.
            cos::dict_set(*copy_dict, "Kids", cos::Object(std::move(array)));
            cos::set_object(document, node_ref.number, node_ref.generation, std::move(copy));
        }
    }
    return lifted;
}

std::vector<cos::PageEntry> pages_for_writing(cos::Document& document,
                                              std::span<const std::uint64_t> chosen) {
    std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    // Embedded pages are listed with object number 0. The bounds test keeps an unchecked index
    // from reading past the list.
    const bool direct = std::any_of(chosen.begin(), chosen.end(), [&](std::uint64_t index) {
        return index < pages.size() && pages[index].number == 0;
    });
    if (!direct) return pages;
    give_direct_pages_objects(document);
    // The first list still shows number 0 for the moved pages. Page order is unchanged, so the
    // chosen indices remain valid.
    return cos::collect_pages(document);
}

}  // namespace ts::edit
