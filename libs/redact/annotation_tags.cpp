/*
 * Removes chosen kinds of annotations, actions and page entries from every page, and clears the
 * structure tree of references to removed annotations. sanitize_pages works in two passes: it
 * gathers the identifiers to remove from all pages, then has sanitize_page rewrite each page
 * against that full set. clean_tags_of_removed_annotations is a separate step on a set given by
 * the caller: elements_naming finds the elements to change and fix_element rewrites them one by
 * one. Changed objects are edited as copies and stored under their old numbers.
 */
#include "redact/annotation_tags.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "a11y/struct_tree.hpp"
#include "annot/comment_model.hpp"
#include "cos/page_tree.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/structure_tree.hpp"

namespace ts::redact {
namespace {

// The view may point into the annotation's dictionary, so it must not outlive it. Without a
// /Subtype it is empty and equals none of the names compared here.
std::string_view subtype_of(const cos::Dictionary& annotation) {
    return cos::dict_get_name(annotation, "Subtype").value_or(std::string_view{});
}

// A file attachment is decided by its own kind alone: asking only for comments and markups leaves
// it in place. Redact annotations are not selected by any kind.
bool selected(std::span<const HiddenInfoKind> kinds, std::string_view subtype) {
    if (asked(kinds, HiddenInfoKind::CommentsAndMarkups) && subtype != "Redact" &&
        subtype != "FileAttachment" && annot::is_comment_subtype(subtype)) {
        return true;
    }
    if (asked(kinds, HiddenInfoKind::FileAttachments) && subtype == "FileAttachment") return true;
    return asked(kinds, HiddenInfoKind::LinksActionsJavaScripts) && subtype == "Link";
}

// Widgets lose their /A only with /AA or as widgets; a link or screen
// annotation that stays keeps its own action.
bool loses_actions(const cos::Dictionary& annotation) {
    if (cos::dict_contains(annotation, "AA")) return true;
    return subtype_of(annotation) == "Widget" && cos::dict_contains(annotation, "A");
}

// Both keys go together, so a link that has /AA loses its /A as well, while a link with only /A
// never gets here.
void remove_actions(cos::Dictionary& annotation) {
    cos::dict_remove(annotation, "AA");
    cos::dict_remove(annotation, "A");
}

RedactResult<void> strip_actions(cos::Document& document, ObjectId id) {
    cos::Object stored = cos::clone_object(*cos::get_object(document, id.number));
    cos::Dictionary* dict = dictionary_of(stored);
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(id));
    remove_actions(*dict);
    cos::set_object(document, id.number, id.generation, std::move(stored));
    return {};
}

// An annotation written in place in /Annots is judged as one stored as an
// object: it is removed, or loses its actions, in the page's own array.
RedactResult<void> sanitize_page(cos::Document& document, const cos::PageEntry& page,
                                 std::span<const HiddenInfoKind> kinds,
                                 const ObjectIdSet& removal) {
    const ObjectId page_id{page.number, page.generation};
    const bool strip = asked(kinds, HiddenInfoKind::LinksActionsJavaScripts);
    cos::Array kept;
    for (const PageAnnotation& entry : read_page_annotations(document, page.dict)) {
        const cos::Dictionary* annotation = entry.dict();
        // Tested before the dictionary is looked at, so a listed reference in the removal set goes
        // without its content being read.
        if (entry.id && removal.contains(*entry.id)) continue;
        // An entry that is not a dictionary cannot be judged, so it keeps its place in the array
        // unchanged.
        if (annotation == nullptr) {
            kept.push_back(entry.element);
            continue;
        }
        // The removal set holds only identifiers, so an annotation written in place has to be
        // judged here.
        if (!entry.id && selected(kinds, subtype_of(*annotation))) continue;
        const cos::Object* parent = cos::dict_get(*annotation, "Parent");
        const bool parent_removed = !removal.empty() && parent != nullptr &&
                                    parent->as_ref() != nullptr &&
                                    removal.contains(*parent->as_ref());
        // The parent must be given as a reference to be found in the set. Other subtypes with a
        // removed /Parent stay.
        if (parent_removed && subtype_of(*annotation) == "Popup") continue;
        if (strip && loses_actions(*annotation)) {
            if (entry.id) {
                // The stored object is rewritten under its own number, so the reference in the
                // array remains right and is kept below.
                if (auto stripped = strip_actions(document, *entry.id); !stripped) return stripped;
            } else {
                // An in-place annotation exists only in this array, so the changed copy takes its
                // place and the original element is not added.
                cos::Object in_place = cos::clone_object(entry.element);
                remove_actions(*dictionary_of(in_place));
                kept.push_back(std::move(in_place));
                continue;
            }
        }
        kept.push_back(entry.element);
    }
    // Starts from the page object as it is stored now, since page.dict was read before any page
    // was rewritten.
    cos::Object stored = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = dictionary_of(stored);
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(page_id));
    if (kept.empty()) {
        cos::dict_remove(*dict, "Annots");
    } else {
        cos::dict_set(*dict, "Annots", cos::Object(std::move(kept)));
    }
    // These page entries depend only on the kinds asked for, so they go even when the page has no
    // annotations.
    if (asked(kinds, HiddenInfoKind::PrivateData)) cos::dict_remove(*dict, "PieceInfo");
    if (asked(kinds, HiddenInfoKind::Metadata)) cos::dict_remove(*dict, "Metadata");
    if (strip) cos::dict_remove(*dict, "AA");
    cos::set_object(document, page.number, page.generation, std::move(stored));
    return {};
}

// The structure elements that hold an object reference to a removed
// annotation, in the order the walk finds them.
RedactResult<std::vector<ObjectId>> elements_naming(const cos::Document& document,
                                                    const cos::Dictionary& root,
                                                    const ObjectIdSet& removed) {
    // An explicit stack replaces recursion, so a deeply nested tree does not use up the call
    // stack. It holds copies, because the lists the values come from do not live as long as the
    // walk.
    std::vector<cos::Object> stack;
    // The two lookup trees are walked as well, so an element reachable only through them is still
    // found.
    for (std::string_view key : {"K", "ParentTree", "IDTree"}) {
        if (const cos::Object* value = cos::dict_get(root, key)) stack.push_back(*value);
    }
    // Elements are often reached twice, through their parent and through the parent tree. Noting
    // each reference handles an element once and ends the walk when references form a loop.
    ObjectIdSet visited;
    std::vector<ObjectId> found;
    const auto push_all = [&](const std::vector<cos::Object>& values) {
        stack.insert(stack.end(), values.begin(), values.end());
    };
    const auto names_removed = [&](const std::vector<cos::Object>& kids) {
        return std::any_of(kids.begin(), kids.end(), [&](const cos::Object& kid) {
            return kid_refers_to_removed(document, kid, removed);
        });
    };
    while (!stack.empty()) {
        const cos::Object value = std::move(stack.back());
        stack.pop_back();
        if (const cos::Array* array = value.as_array()) {
            push_all(*array);
        } else if (const cos::Dictionary* dict = value.as_dict()) {
            // Without /S the dictionary is taken as a node of a tree rather than an element, so
            // only its children are followed.
            if (!cos::dict_contains(*dict, "S")) {
                push_all(tree_node_children(*dict));
                continue;
            }
            const std::vector<cos::Object> kids = element_kids(document, *dict);
            // The result is a list of object identifiers for fix_element, and an element written
            // in place has none. One that names a removed annotation therefore makes the whole
            // walk fail.
            if (names_removed(kids)) return std::unexpected(RedactError::TagsNotCleanable{});
            push_all(kids);
        } else if (const cos::Reference* ref = value.as_ref()) {
            if (!visited.insert(*ref).second) continue;
            // The limit is on different references, as repeated ones were skipped just above.
            // Reaching it exactly is still allowed; one more ends the walk with an error.
            if (visited.size() > kMaxStructureReferences) {
                return std::unexpected(RedactError::TagsNotCleanable{});
            }
            const cos::SharedObject object = cos::get_object(document, ref->number);
            if (const cos::Array* array = object->as_array()) {
                push_all(*array);
                continue;
            }
            const cos::Dictionary* dict = dictionary_of(*object);
            if (dict == nullptr) continue;
            if (!cos::dict_contains(*dict, "S")) {
                push_all(tree_node_children(*dict));
                continue;
            }
            const std::vector<cos::Object> kids = element_kids(document, *dict);
            // Its kids are followed all the same, since an element further down may name a removed
            // annotation too.
            if (names_removed(kids)) found.push_back(*ref);
            push_all(kids);
        }
    }
    return found;
}

RedactResult<void> fix_element(cos::Document& document, ObjectId id, const ObjectIdSet& removed) {
    const cos::SharedObject current = cos::get_object(document, id.number);
    const cos::Dictionary* element = dictionary_of(*current);
    if (element == nullptr) return {};
    std::vector<cos::Object> kids;
    bool array_form = false;
    if (const cos::Object* k = cos::dict_get(*element, "K")) {
        // /K may be one kid or an array, and the array may sit behind a reference. The form is
        // remembered so that it can be written back the same way.
        const cos::SharedObject resolved = cos::resolve_object(document, *k);
        array_form = resolved->as_array() != nullptr;
        // A single kid is kept as it was written, so a reference stays a reference and is not
        // replaced by its content.
        kids = array_form ? *resolved->as_array() : std::vector<cos::Object>{*k};
    }
    cos::Array kept;
    for (cos::Object& kid : kids) {
        if (!kid_refers_to_removed(document, kid, removed)) kept.push_back(std::move(kid));
    }
    cos::Object stored = cos::clone_object(*cos::get_object(document, id.number));
    cos::Dictionary* dict = dictionary_of(stored);
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(id));
    const bool emptied = kept.empty();
    // An array stays an array whatever is left: two kids become an array of one, and a single
    // removed kid leaves an empty array. In the single form the key holds the kid itself or is
    // removed.
    if (array_form) {
        cos::dict_set(*dict, "K", cos::Object(std::move(kept)));
    } else if (!emptied) {
        cos::dict_set(*dict, "K", std::move(kept.front()));
    } else {
        cos::dict_remove(*dict, "K");
    }
    // An element left without content must not describe what it held.
    if (emptied) {
        // For example, a link element whose only kid was the removed annotation loses its /Alt,
        // while one that still holds page text keeps it.
        for (std::string_view key : {"Alt", "ActualText", "T", "E"}) cos::dict_remove(*dict, key);
    }
    cos::set_object(document, id.number, id.generation, std::move(stored));
    return {};
}

}  // namespace

// Annotations written in place have no identifier and are left out; an object listed on two pages
// appears once.
ObjectIdSet annotation_ids_on_pages(const cos::Document& document) {
    ObjectIdSet ids;
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        for (const cos::Object& element : page_annotations(document, page.dict)) {
            if (const cos::Reference* ref = element.as_ref()) ids.insert(*ref);
        }
    }
    return ids;
}

void select_annotations_to_remove(const cos::Document& document,
                                  std::span<const HiddenInfoKind> kinds,
                                  std::span<const cos::Object> annotations, ObjectIdSet& removal) {
    // Adds to `removal` without clearing it, so calls for several pages build up one set.
    for (const cos::Object& element : annotations) {
        const cos::Reference* ref = element.as_ref();
        if (ref == nullptr) continue;
        const cos::SharedObject object = cos::get_object(document, ref->number);
        const cos::Dictionary* annotation = dictionary_of(*object);
        if (annotation != nullptr && selected(kinds, subtype_of(*annotation))) {
            removal.insert(*ref);
        }
    }
}

RedactResult<void> sanitize_pages(cos::Document& document, std::span<const HiddenInfoKind> kinds) {
    ObjectIdSet removal;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (const cos::PageEntry& page : pages) {
        select_annotations_to_remove(document, kinds, page_annotations(document, page.dict),
                                     removal);
    }
    // No page is rewritten before the set is complete, so a pop-up on the first page goes even if
    // its parent is listed on a later one. A failure returns at once, with the pages before it
    // already rewritten.
    for (const cos::PageEntry& page : pages) {
        if (auto done = sanitize_page(document, page, kinds, removal); !done) return done;
    }
    return {};
}

RedactResult<void> clean_tags_of_removed_annotations(cos::Document& document,
                                                     const ObjectIdSet& removed) {
    const std::optional<cos::Dictionary> root = a11y::struct_tree_root(document);
    if (!root) return {};
    // The walk finishes before anything is changed, so when it fails the document is still as it
    // was.
    auto found = elements_naming(document, *root, removed);
    if (!found) return std::unexpected(found.error());
    for (const ObjectId& id : *found) {
        if (auto fixed = fix_element(document, id, removed); !fixed) return fixed;
    }
    return {};
}

}  // namespace ts::redact
