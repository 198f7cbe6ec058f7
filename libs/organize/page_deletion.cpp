/*
 * Removes pages from a document and clears away what still refers to them. delete_pages rewrites
 * the page tree first, then moves the page labels, takes widgets out of the form, strips
 * destinations from names, bookmarks, links and the open action, and marks the page objects
 * deleted last, because the earlier steps still read them. The names of dropped destinations are
 * gathered in one set that the later checks consult, so the name tables have to be pruned before
 * everything else that may use a name. replace_pages builds on this: it appends copies, moves
 * their content onto the old page objects and deletes the appended pages again.
 */
#include "organize/page_deletion.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "organize/deleted_objects.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/page_duplication.hpp"
#include "organize/page_labels.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// The keys in the order they are written.
constexpr std::string_view kReplacedOrder[] = {"Contents", "Resources", "MediaBox", "CropBox",
                                               "BleedBox", "TrimBox",   "ArtBox",   "Rotate"};

// An absent value gives a default-made object instead of a null pointer, so callers can go
// straight on to as_array() or dictionary_of() and treat absent and wrongly typed values alike.
cos::SharedObject followed(const cos::Document& document, const cos::Object* value) {
    if (!value) return std::make_shared<const cos::Object>();
    return cos::resolve_object(document, *value);
}

// Understands the two forms an explicit destination takes: an array whose first element is the
// page, or a dictionary holding such an array under D. A null value, an empty array or a first
// element that is no reference gives false. Names are not looked up here; is_gone does that.
bool points_at_deleted_page(const cos::Document& document, const cos::Object* value,
                            const ReferenceSet& deleted) {
    const cos::SharedObject destination = followed(document, value);
    const cos::Array* array = destination->as_array();
    if (!array) {
        const cos::Dictionary* dict = dictionary_of(*destination);
        if (!dict) return false;
        const cos::SharedObject d = followed(document, cos::dict_get(*dict, "D"));
        array = d->as_array();
        if (!array) return false;
        return !array->empty() && array->front().as_ref() &&
               deleted.contains(*array->front().as_ref());
    }
    return !array->empty() && array->front().as_ref() && deleted.contains(*array->front().as_ref());
}

// Adds named destinations to the check above. It can only recognise names that are already in
// removed, so prune_catalog_names has to run before any caller relies on it.
bool is_gone(const cos::Document& document, const cos::Object* value, const RemovedNames& removed,
             const ReferenceSet& deleted) {
    if (!value) return false;
    if (points_at_deleted_page(document, value, deleted)) return true;
    const cos::SharedObject resolved = followed(document, value);
    // Names from the name tree are strings and those from the catalog's Dests dictionary are name
    // objects. Both end up as plain bytes in the same set, so either spelling finds its entry.
    if (const cos::PdfString* s = resolved->as_string()) return removed.contains(s->bytes);
    if (const cos::Name* n = resolved->as_name()) return removed.contains(n->bytes);
    return false;
}

// The array's elements without `reference`; nothing when it was not there.
std::optional<cos::Array> without_reference(const cos::Object& value, cos::Reference reference) {
    // The two outcomes must be kept apart: nullopt means there is nothing to store, while an empty
    // array means the last element went, which unhook_widgets takes as the sign to remove the
    // parent too.
    const cos::Array* array = value.as_array();
    if (!array) return std::nullopt;
    cos::Array kept;
    bool found = false;
    for (const cos::Object& element : *array) {
        // Every occurrence is dropped, so a list that names the same object twice does not keep
        // one of them.
        if (element.as_ref() && *element.as_ref() == reference) {
            found = true;
        } else {
            kept.push_back(element);
        }
    }
    if (!found) return std::nullopt;
    return kept;
}

// Sets one key on an indirect dictionary and leaves the others as the document has them at that
// moment. The value is stored in place: a Kids entry that was a reference to an array becomes an
// array inside the dictionary.
OrganizeResult<void> store_key(cos::Document& document, cos::Reference reference,
                               std::string_view key, cos::Object value) {
    auto edited = editable_dictionary(document, reference);
    if (!edited) return std::unexpected(edited.error());
    cos::dict_set(*dictionary_of(*edited), key, std::move(value));
    cos::set_object(document, reference.number, reference.generation, std::move(*edited));
    return {};
}

// The returned pointer leads into the object held by holder, so holder must live as long as the
// pointer is used. The reference can be set although the result is null, when the root is no
// dictionary; callers therefore test the pointer first and may then dereference the reference.
const cos::Dictionary* deletion_catalog(const cos::Document& document, cos::SharedObject& holder,
                                        std::optional<cos::Reference>& reference) {
    reference = cos::trailer_root_ref(document.trailer);
    if (!reference) return nullptr;
    holder = cos::get_object(document, reference->number);
    return dictionary_of(*holder);
}

// Labels move onto the pages that remain; a range whose first page went
// starts at the page after it.
OrganizeResult<void> renumber_labels(cos::Document& document, std::vector<std::uint64_t> deleted) {
    auto ranges = read_page_labels(document);
    if (!ranges) return std::unexpected(ranges.error());
    if (ranges->empty()) return {};
    std::sort(deleted.begin(), deleted.end());
    // Duplicates have to go, or a page chosen twice would be counted twice in the shift below.
    deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());
    std::vector<PageLabelRange> moved;
    for (const PageLabelRange& range : *ranges) {
        // Counts the deleted pages strictly before the range. A deleted page at the start itself
        // is not counted, so the range keeps its place and now begins at the page that moved up.
        const auto below = static_cast<std::uint64_t>(
            std::lower_bound(deleted.begin(), deleted.end(), range.start) - deleted.begin());
        PageLabelRange shifted = range;
        shifted.start = range.start - below;
        // Two ranges meet when all pages of the earlier one are gone. With ranges at 0, 3 and 5
        // and pages 3 and 4 deleted, 3 stays 3 and 5 becomes 3 as well; the later range replaces
        // the earlier, since its pages are the ones that remain.
        if (!moved.empty() && moved.back().start == shifted.start) {
            moved.back() = std::move(shifted);
        } else {
            moved.push_back(std::move(shifted));
        }
    }
    // Labels that did not move are not written, so the document gains no needless change.
    if (moved == *ranges) return {};
    return write_page_labels(document, moved);
}

// The annotations of one subtype that a page's /Annots lists by reference.
void append_annotations_of(const cos::Document& document, const cos::Dictionary* page,
                           std::string_view subtype, std::vector<cos::Reference>& out) {
    // A null page ends up as an empty list here, so callers can pass the result of dictionary_of()
    // unchecked.
    const cos::SharedObject annots =
        followed(document, page ? cos::dict_get(*page, "Annots") : nullptr);
    const cos::Array* list = annots->as_array();
    if (!list) return;
    for (const cos::Object& element : *list) {
        const cos::Reference* reference = element.as_ref();
        // The callers edit what they get through its object number, so an annotation written
        // straight into the list can't be handed on.
        if (!reference) continue;
        const cos::SharedObject annotation = cos::get_object(document, reference->number);
        const cos::Dictionary* dict = dictionary_of(*annotation);
        const cos::Object* kind = dict ? cos::dict_get(*dict, "Subtype") : nullptr;
        if (kind && kind->is_name(subtype)) out.push_back(*reference);
    }
}

// Widgets on deleted pages leave their parents' /Kids, a parent left
// without kids leaves its own parent, and root fields leave /Fields. An
// object that is also a page the tree still lists is left alone: its
// /Parent is now the page tree's root, which would lose the page.
OrganizeResult<void> unhook_widgets(cos::Document& document,
                                    const std::vector<cos::Reference>& pages,
                                    const std::unordered_set<std::uint32_t>& remaining_pages) {
    // Used as a stack. It starts with the widgets of the deleted pages and grows by each parent
    // whose last kid was removed, so the climb up the field tree needs no recursion.
    std::vector<cos::Reference> work;
    for (const cos::Reference page : pages) {
        const cos::SharedObject object = cos::get_object(document, page.number);
        append_annotations_of(document, dictionary_of(*object), "Widget", work);
    }
    ReferenceSet handled;
    while (!work.empty()) {
        const cos::Reference field = work.back();
        work.pop_back();
        // Compared by number alone, because objects are looked up that way and the generation in a
        // reference may differ.
        if (remaining_pages.contains(field.number)) continue;
        // A field tree that lists itself must not loop.
        if (!handled.insert(field).second) continue;
        const cos::SharedObject object = cos::get_object(document, field.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        const std::optional<cos::Reference> parent =
            dict ? cos::dict_get_ref(*dict, "Parent") : std::nullopt;
        if (parent) {
            const cos::SharedObject parent_object = cos::get_object(document, parent->number);
            const cos::Dictionary* parent_dict = dictionary_of(*parent_object);
            if (!parent_dict) continue;
            const cos::SharedObject kids = followed(document, cos::dict_get(*parent_dict, "Kids"));
            std::optional<cos::Array> kept = without_reference(*kids, field);
            // The parent does not list this field, so there is nothing to take out and no reason
            // to climb further.
            if (!kept) continue;
            // Take field 20 with the kids 21 and 22. Removing 21 leaves [22] and the work ends
            // there; removing 22 as well leaves an empty list, so 20 is queued and, having no
            // parent, is later taken out of Fields.
            if (kept->empty()) work.push_back(*parent);
            if (auto stored = store_key(document, *parent, "Kids", std::move(*kept)); !stored)
                return stored;
            continue;
        }
        // Looked up anew for each root field, because an earlier round may have stored a changed
        // form in the catalog. Working from an older copy would bring the field removed then back.
        cos::SharedObject catalog_holder;
        std::optional<cos::Reference> catalog;
        const cos::Dictionary* catalog_dict = deletion_catalog(document, catalog_holder, catalog);
        const cos::Object* form = catalog_dict ? cos::dict_get(*catalog_dict, "AcroForm") : nullptr;
        if (!form) continue;
        if (const cos::Dictionary* direct = form->as_dict()) {
            const cos::SharedObject fields = followed(document, cos::dict_get(*direct, "Fields"));
            std::optional<cos::Array> kept = without_reference(*fields, field);
            if (!kept) continue;
            // A form written inside the catalog has no number of its own, so the whole dictionary
            // is copied, changed and stored under the catalog's AcroForm key. A form held by
            // reference, handled below, needs only its Fields replaced.
            cos::Dictionary changed = *direct;
            cos::dict_set(changed, "Fields", std::move(*kept));
            if (auto stored = store_key(document, *catalog, "AcroForm", std::move(changed));
                !stored) {
                return stored;
            }
        } else if (const cos::Reference* form_ref = form->as_ref()) {
            const cos::SharedObject form_object = cos::get_object(document, form_ref->number);
            const cos::Dictionary* form_dict = dictionary_of(*form_object);
            if (!form_dict) continue;
            const cos::SharedObject fields =
                followed(document, cos::dict_get(*form_dict, "Fields"));
            std::optional<cos::Array> kept = without_reference(*fields, field);
            if (!kept) continue;
            if (auto stored = store_key(document, *form_ref, "Fields", std::move(*kept)); !stored)
                return stored;
        }
    }
    return {};
}

// Prunes both places where a catalog keeps named destinations: the Dests dictionary and the tree
// under Names. Each may be direct or held by reference, and what changed is stored where it was
// found. The dropped names are added to removed for the checks that follow.
OrganizeResult<void> prune_catalog_names(cos::Document& document, const ReferenceSet& deleted,
                                         RemovedNames& removed) {
    cos::SharedObject holder;
    std::optional<cos::Reference> catalog;
    const cos::Dictionary* catalog_dict = deletion_catalog(document, holder, catalog);
    if (!catalog_dict) return {};
    // A copy, so that the entries read further down do not depend on the catalog object, which
    // storing Dests may replace. The later store sets only the Names key on the current catalog
    // and so does not undo the change to Dests.
    const cos::Dictionary entries = *catalog_dict;
    if (const cos::Object* dests = cos::dict_get(entries, "Dests")) {
        if (const cos::Dictionary* direct = dests->as_dict()) {
            cos::Dictionary copy = *direct;
            if (prune_named_destinations(document, copy, deleted, removed)) {
                if (auto stored = store_key(document, *catalog, "Dests", std::move(copy)); !stored)
                    return stored;
            }
        } else if (const cos::Reference* reference = dests->as_ref()) {
            const cos::SharedObject object = cos::get_object(document, reference->number);
            if (const cos::Dictionary* dict = dictionary_of(*object)) {
                cos::Dictionary copy = *dict;
                if (prune_named_destinations(document, copy, deleted, removed)) {
                    // The pruned entries go into an editable version of the same object, which is
                    // stored under its old number, so the reference in the catalog stays valid.
                    auto edited = editable_dictionary(document, *reference);
                    if (!edited) return std::unexpected(edited.error());
                    *dictionary_of(*edited) = std::move(copy);
                    cos::set_object(document, reference->number, reference->generation,
                                    std::move(*edited));
                }
            }
        }
    }
    const cos::Object* names = cos::dict_get(entries, "Names");
    if (!names) return {};
    if (const cos::Dictionary* direct = names->as_dict()) {
        const cos::Object* tree = cos::dict_get(*direct, "Dests");
        if (!tree) return {};
        auto root = prune_dests_tree(document, *tree, deleted, removed);
        if (!root) return std::unexpected(root.error());
        // Nothing comes back when the tree is unchanged, and also when its root is an object of
        // its own, which has already been stored by then. In both cases Names can stay as it is.
        if (!*root) return {};
        cos::Dictionary changed = *direct;
        cos::dict_set(changed, "Dests", std::move(**root));
        return store_key(document, *catalog, "Names", std::move(changed));
    }
    if (const cos::Reference* reference = names->as_ref()) {
        const cos::SharedObject object = cos::get_object(document, reference->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        const cos::Object* tree = dict ? cos::dict_get(*dict, "Dests") : nullptr;
        if (!tree) return {};
        auto root = prune_dests_tree(document, *tree, deleted, removed);
        if (!root) return std::unexpected(root.error());
        if (*root) return store_key(document, *reference, "Dests", std::move(**root));
    }
    return {};
}

void add_links(const cos::Document& document, const std::vector<PageRef>& kept,
               std::vector<cos::Reference>& items) {
    for (const PageRef& page : kept) {
        // A page written straight into the tree has no number to look up, so it is wrapped in an
        // object to give both kinds the same path.
        const cos::SharedObject object = page.direct
                                             ? std::make_shared<const cos::Object>(*page.direct)
                                             : cos::get_object(document, page.reference.number);
        append_annotations_of(document, dictionary_of(*object), "Link", items);
    }
}

// Only GoTo actions are judged, since they are the ones that lead to a page of this document. Any
// other action type gives false and is kept.
bool goto_leads_nowhere(const cos::Document& document, const cos::Object* action,
                        const RemovedNames& removed, const ReferenceSet& deleted) {
    const cos::SharedObject resolved = followed(document, action);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    if (!dict) return false;
    const cos::Object* type = cos::dict_get(*dict, "S");
    return type && type->is_name("GoTo") &&
           is_gone(document, cos::dict_get(*dict, "D"), removed, deleted);
}

// Deepest nesting of bookmarks written inside other bookmarks that is
// followed; the parser bounds it too.
constexpr std::size_t kMaxDirectBookmarkNesting = 256;

// Gives access for changing the value in place. The pointer leads into the entry list, so it must
// not be used after entries have been added or removed.
cos::Object* first_entry(cos::Dictionary& dict, std::string_view key) {
    for (cos::DictEntry& entry : dict.entries) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

// Takes the destinations to deleted pages off every bookmark, reaching the
// items through /First and /Next whether each is an object of its own or
// written inside the item that lists it (a direct /Outlines too). Every
// object is handled once, so an outline that loops ends.
class OutlinePruner {
  public:
    // Only references are kept, so removed must outlive the pruner and must already hold every
    // dropped name when run() is called.
    OutlinePruner(cos::Document& document, const RemovedNames& removed, const ReferenceSet& deleted)
        : document_(document), removed_(removed), deleted_(deleted) {}

    // Walks the outline with a queue of references instead of recursion, so a long chain of Next
    // links does not deepen the call stack. Recursion is left to items written inside one another,
    // which prune_item bounds.
    OrganizeResult<void> run() {
        cos::SharedObject holder;
        std::optional<cos::Reference> catalog;
        const cos::Dictionary* catalog_dict = deletion_catalog(document_, holder, catalog);
        const cos::Object* outlines =
            catalog_dict ? cos::dict_get(*catalog_dict, "Outlines") : nullptr;
        if (!outlines) return {};
        if (const cos::Reference* root = outlines->as_ref()) {
            queue_.push_back(*root);
        } else if (const cos::Dictionary* direct = outlines->as_dict()) {
            // An outline written inside the catalog is pruned as a copy and stored under the
            // catalog's key. Items it refers to are queued along the way and handled by the loop
            // below, even when the copy itself did not change.
            cos::Dictionary copy = *direct;
            if (prune_item(copy, 0)) {
                if (auto stored = store_key(document_, *catalog, "Outlines", std::move(copy));
                    !stored) {
                    return stored;
                }
            }
        }
        while (!queue_.empty()) {
            const cos::Reference item = queue_.back();
            queue_.pop_back();
            if (!visited_.insert(item).second) continue;
            const cos::SharedObject object = cos::get_object(document_, item.number);
            if (!dictionary_of(*object)) continue;
            // prune_item edits in place, and the object from the document is shared and constant,
            // so it works on a clone.
            cos::Object copy = cos::clone_object(*object);
            // An unchanged bookmark is not stored again. Its First and Next have been queued by
            // then, so the walk goes on regardless.
            if (!prune_item(*dictionary_of(copy), 0)) continue;
            cos::set_object(document_, item.number, item.generation, std::move(copy));
        }
        return {};
    }

  private:
    // Strips the item and the items written inside it, queuing those it
    // refers to; true when anything in `item` changed.
    bool prune_item(cos::Dictionary& item, std::size_t nesting) {
        bool changed = false;
        if (is_gone(document_, cos::dict_get(item, "Dest"), removed_, deleted_)) {
            cos::dict_remove(item, "Dest");
            changed = true;
        }
        if (goto_leads_nowhere(document_, cos::dict_get(item, "A"), removed_, deleted_)) {
            cos::dict_remove(item, "A");
            changed = true;
        }
        // Follows the removals above, which may shift the entries that first_entry points into.
        for (const std::string_view key : {"First", "Next"}) {
            cos::Object* link = first_entry(item, key);
            if (!link) continue;
            if (const cos::Reference* reference = link->as_ref()) {
                queue_.push_back(*reference);
            } else if (cos::Dictionary* inner = link->as_dict();
                       inner && nesting < kMaxDirectBookmarkNesting) {
                // The recursive call comes first in the condition; behind changed it would be
                // skipped as soon as the outer item had lost a destination. An inner item is
                // edited inside its outer one, so its change has to count as a change of the outer
                // item.
                changed = prune_item(*inner, nesting + 1) || changed;
            }
        }
        return changed;
    }

    cos::Document& document_;
    const RemovedNames& removed_;
    const ReferenceSet& deleted_;
    std::vector<cos::Reference> queue_;
    ReferenceSet visited_;
};

OrganizeResult<void> strip_destinations(cos::Document& document, const std::vector<PageRef>& kept,
                                        const ReferenceSet& deleted) {
    RemovedNames removed;
    // Comes before everything else here: the bookmark, link and open action checks below recognise
    // a name only once it is in removed.
    if (auto pruned = prune_catalog_names(document, deleted, removed); !pruned) return pruned;
    if (auto pruned = OutlinePruner(document, removed, deleted).run(); !pruned) return pruned;
    std::vector<cos::Reference> items;
    add_links(document, kept, items);
    // Decisions are collected first and carried out at the end, so no object is rewritten while
    // others are still being examined. The keys are string literals, which the views can refer to
    // for as long as needed. One link can appear twice, once for Dest and once for its action.
    std::vector<std::pair<cos::Reference, std::string_view>> removals;
    for (const cos::Reference item : items) {
        const cos::SharedObject object = cos::get_object(document, item.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict) continue;
        if (is_gone(document, cos::dict_get(*dict, "Dest"), removed, deleted))
            removals.emplace_back(item, "Dest");
        if (goto_leads_nowhere(document, cos::dict_get(*dict, "A"), removed, deleted)) {
            removals.emplace_back(item, "A");
        }
    }
    cos::SharedObject holder;
    std::optional<cos::Reference> catalog;
    if (const cos::Dictionary* catalog_dict = deletion_catalog(document, holder, catalog)) {
        const cos::SharedObject open =
            followed(document, cos::dict_get(*catalog_dict, "OpenAction"));
        bool gone = false;
        // OpenAction may be an action or a bare destination. A dictionary is read as an action and
        // must be a GoTo; anything else is checked as a destination.
        if (const cos::Dictionary* action = dictionary_of(*open)) {
            const cos::Object* type = cos::dict_get(*action, "S");
            gone = type && type->is_name("GoTo") &&
                   is_gone(document, cos::dict_get(*action, "D"), removed, deleted);
        } else {
            gone = is_gone(document, open.get(), removed, deleted);
        }
        // The catalog reference is set whenever the catalog dictionary was found, so it can be
        // dereferenced here.
        if (gone) removals.emplace_back(*catalog, "OpenAction");
    }
    for (const auto& [reference, key] : removals) {
        auto edited = editable_dictionary(document, reference);
        if (!edited) return std::unexpected(edited.error());
        cos::dict_remove(*dictionary_of(*edited), key);
        cos::set_object(document, reference.number, reference.generation, std::move(*edited));
    }
    return {};
}

// Declared ahead because the two functions call each other: a node hands its kids to
// prune_indirect_node, which comes back here for the contents of each.
OrganizeResult<bool> prune_tree_node(cos::Document& document, cos::Dictionary& node,
                                     const ReferenceSet& deleted, RemovedNames& removed,
                                     ReferenceSet& visited);

OrganizeResult<void> prune_indirect_node(cos::Document& document, cos::Reference reference,
                                         const ReferenceSet& deleted, RemovedNames& removed,
                                         ReferenceSet& visited) {
    // A node met a second time, through a loop or because two parents list it, is passed over
    // without an error.
    if (!visited.insert(reference).second) return {};
    const cos::SharedObject object = cos::get_object(document, reference.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict) return {};
    // The node is pruned as a copy and stored only if its own names changed, so untouched parts of
    // a large tree are not rewritten.
    cos::Dictionary copy = *dict;
    auto changed = prune_tree_node(document, copy, deleted, removed, visited);
    if (!changed) return std::unexpected(changed.error());
    if (!*changed) return {};
    auto edited = editable_dictionary(document, reference);
    if (!edited) return std::unexpected(edited.error());
    *dictionary_of(*edited) = std::move(copy);
    cos::set_object(document, reference.number, reference.generation, std::move(*edited));
    return {};
}

// The tree's depth is bounded by `visited`: each indirect node is handled once.
OrganizeResult<bool> prune_tree_node(cos::Document& document, cos::Dictionary& node,
                                     const ReferenceSet& deleted, RemovedNames& removed,
                                     ReferenceSet& visited) {
    bool changed = false;
    const cos::SharedObject names = followed(document, cos::dict_get(node, "Names"));
    if (const cos::Array* pairs = names->as_array()) {
        cos::Array kept;
        // The array alternates names and values. Given [(one) X (two) Y], where only Y leads to a
        // deleted page, kept becomes [(one) X] and two is added to removed.
        for (std::size_t i = 0; i < pairs->size(); i += 2) {
            if (i + 1 < pairs->size() &&
                points_at_deleted_page(document, &(*pairs)[i + 1], deleted)) {
                // The name itself may be held by reference, so it is followed before its bytes are
                // taken.
                const cos::SharedObject key = followed(document, &(*pairs)[i]);
                if (const cos::PdfString* s = key->as_string()) removed.insert(s->bytes);
                continue;
            }
            kept.push_back((*pairs)[i]);
            // A last name without a value is kept alone, as it was; the size test keeps the loop
            // from reading past the end.
            if (i + 1 < pairs->size()) kept.push_back((*pairs)[i + 1]);
        }
        // Kept can only be shorter when a pair was dropped, so the sizes alone tell whether the
        // node changed.
        if (kept.size() < pairs->size()) {
            cos::dict_set(node, "Names", std::move(kept));
            changed = true;
        }
    }
    const cos::SharedObject kids = followed(document, cos::dict_get(node, "Kids"));
    if (const cos::Array* list = kids->as_array()) {
        for (const cos::Object& kid : *list) {
            const cos::Reference* reference = kid.as_ref();
            if (!reference) continue;
            if (auto pruned = prune_indirect_node(document, *reference, deleted, removed, visited);
                !pruned) {
                return std::unexpected(pruned.error());
            }
        }
    }
    // Speaks for this node's own names only. Kids that changed have been stored under their own
    // numbers, and the references to them in this node stay valid.
    return changed;
}

}  // namespace

// Handles the flat dictionary form, where the key of an entry is the destination's name. The
// caller passes a copy and stores it when the result is true; removed is only added to, so names
// found earlier stay in it.
bool prune_named_destinations(const cos::Document& document, cos::Dictionary& dests,
                              const ReferenceSet& deleted, RemovedNames& removed) {
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : dests.entries) {
        if (points_at_deleted_page(document, &entry.value, deleted)) keys.push_back(entry.key);
    }
    if (keys.empty()) return false;
    // Entries are erased by key and not by position, so all entries under a listed key go together
    // and the name can't survive through a duplicate.
    const RemovedNames gone(keys.begin(), keys.end());
    std::erase_if(dests.entries,
                  [&](const cos::DictEntry& entry) { return gone.contains(entry.key); });
    removed.insert(gone.begin(), gone.end());
    return true;
}

// Returns a new root only when the root is written in place and its names changed, because then
// the caller has to store it. A root held by reference is stored here under its own number, and
// the result is empty whether or not something changed.
OrganizeResult<std::optional<cos::Object>> prune_dests_tree(cos::Document& document,
                                                            const cos::Object& root,
                                                            const ReferenceSet& deleted,
                                                            RemovedNames& removed) {
    ReferenceSet visited;
    if (const cos::Dictionary* direct = root.as_dict()) {
        cos::Dictionary copy = *direct;
        auto changed = prune_tree_node(document, copy, deleted, removed, visited);
        if (!changed) return std::unexpected(changed.error());
        if (!*changed) return std::nullopt;
        return cos::Object(std::move(copy));
    }
    if (const cos::Reference* reference = root.as_ref()) {
        if (auto pruned = prune_indirect_node(document, *reference, deleted, removed, visited);
            !pruned) {
            return std::unexpected(pruned.error());
        }
    }
    return std::nullopt;
}

// Deletes the pages at the given zero-based indices, in any order. The index check and the test
// for a document left without pages come before the first write, so those refusals leave it as it
// was.
OrganizeResult<void> delete_pages(cos::Document& document, std::span<const std::uint64_t> pages) {
    auto list = collect_page_refs(document);
    if (!list) return std::unexpected(list.error());
    if (auto checked = check_page_indices(pages, list->size()); !checked) return checked;
    // Flags instead of the raw list make the order of the indices irrelevant and let a repeated
    // index count once.
    std::vector<bool> chosen(list->size(), false);
    for (std::uint64_t index : pages) chosen[index] = true;
    std::vector<PageRef> kept;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!chosen[i]) kept.push_back((*list)[i]);
    }
    if (kept.empty()) return std::unexpected(OrganizeError::last_page());
    if (auto written = write_page_tree(document, kept); !written) return written;
    // The labels need the indices as they were before the deletion, so the caller's list is passed
    // and not positions in the new tree.
    if (auto labels = renumber_labels(document, {pages.begin(), pages.end()}); !labels)
        return labels;

    // Page objects written fresh by the tree writer are found again by number.
    auto after = collect_page_refs(document);
    if (!after) return std::unexpected(after.error());
    // Objects are found by number, so a page the tree still lists under
    // another generation is that page.
    std::unordered_set<std::uint32_t> remaining;
    for (const PageRef& page : *after) remaining.insert(page.reference.number);
    std::vector<cos::Reference> deleted_pages;
    ReferenceSet deleted;
    for (const PageRef& page : *list) {
        // A page counts as deleted only if the new tree no longer lists its object. When the old
        // tree lists object 4 at two places and one is chosen, 4 remains and must keep its widgets
        // and destinations. Number 0 stands for a page without an object, and the insert keeps a
        // page listed twice from being handled twice.
        if (page.reference.number != 0 && !remaining.contains(page.reference.number) &&
            deleted.insert(page.reference).second) {
            deleted_pages.push_back(page.reference);
        }
    }
    // Reads the annotation lists of the deleted pages, so it has to run while their objects still
    // exist.
    if (auto unhooked = unhook_widgets(document, deleted_pages, remaining); !unhooked)
        return unhooked;
    if (auto stripped = strip_destinations(document, *after, deleted); !stripped) return stripped;
    // A damaged tree may list the catalog as a page: the page leaves the
    // tree, but the object the document hangs from stays.
    const std::optional<cos::Reference> catalog = cos::trailer_root_ref(document.trailer);
    for (const cos::Reference page : deleted_pages)
        if (!catalog || page.number != catalog->number) mark_object_deleted(document, page);
    return {};
}

// Gives existing pages new content while their objects, and so the links and bookmarks that lead
// to them, stay in place. Page pages[n] receives the content of source_pages[n], so the lists must
// have the same length and not be empty.
OrganizeResult<void> replace_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                   const cos::Document& source,
                                   std::span<const std::uint64_t> source_pages) {
    auto list = collect_page_refs(document);
    if (!list) return std::unexpected(list.error());
    if (auto checked = check_page_indices(pages, list->size()); !checked) return checked;
    if (pages.size() != source_pages.size() || pages.empty()) {
        return std::unexpected(OrganizeError::invalid(
            fmt::format("{} pages can't replace {}", source_pages.size(), pages.size())));
    }
    const std::uint64_t old_count = list->size();
    // A page written straight into /Kids needs an object to keep its place.
    if (auto owned = own_page_objects(document, *list, pages); !owned) return owned;
    // Appending keeps the indices of all existing pages valid. In a document of 5 pages where 1
    // and 3 are replaced, the copies stand at 5 and 6 and are moved onto 1 and 3.
    auto copies = copy_pages_in(document, source, source_pages, old_count);
    if (!copies) return std::unexpected(copies.error());
    // Read again, because the list from the start has neither the appended pages nor any objects
    // that pages were given since.
    auto now = collect_page_refs(document);
    if (!now) return std::unexpected(now.error());
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const PageRef& fresh = (*now)[old_count + n];
        const cos::Reference target = (*now)[pages[n]].reference;
        const cos::SharedObject fresh_object = cos::get_object(document, fresh.reference.number);
        const cos::Dictionary* fresh_dict = dictionary_of(*fresh_object);
        auto edited = editable_dictionary(document, target);
        if (!edited) return std::unexpected(edited.error());
        cos::Dictionary& dict = *dictionary_of(*edited);
        // Only these keys change hands. Whatever else the old page holds, its annotations for
        // instance, stays with it.
        for (std::string_view key : kReplacedOrder) {
            const cos::Object* own = fresh_dict ? cos::dict_get(*fresh_dict, key) : nullptr;
            // The page's own entry wins over the inherited one. The inherited value has to be
            // written out because the two pages need not sit under the same node.
            const cos::Object* value = own ? own : fresh.inherited_value(key);
            if (value) {
                cos::dict_set(dict, key, cos::clone_object(*value));
            } else {
                // A key the new content does not have must go; otherwise a Rotate of 90 on the old
                // page would turn a replacement that is upright.
                cos::dict_remove(dict, key);
            }
        }
        cos::set_object(document, target.number, target.generation, std::move(*edited));
    }
    std::vector<std::uint64_t> added(copies->size());
    for (std::size_t i = 0; i < added.size(); ++i) added[i] = old_count + i;
    // The appended pages have served their purpose. Only their page objects are marked deleted, so
    // the content and resources that the replaced pages now refer to remain, and widgets that came
    // along are taken out of the form on the way.
    return delete_pages(document, added);
}

}  // namespace ts::organize
