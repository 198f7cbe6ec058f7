/*
 * Cleans up destinations in both directions. One pass takes the page list, gathers the names the
 * document defines, and then drops link annotations and strips bookmarks whose target is neither a
 * listed page nor a defined name. The other pass gathers the names in use and prunes the remaining
 * definitions from the name tree and from the catalog's own /Dests dictionary. Each pass builds
 * its sets before it changes anything. Objects are changed by storing a replacement under the same
 * number, and one with nothing to drop is not written.
 */
#include "optimize/destinations.hpp"

#include <algorithm>
#include <deque>

#include "organize/dictionary_like.hpp"

namespace ts::optimize {
namespace {


// Returns a copy, not a view into the document. Pointers taken from it last only as long as that
// copy, so callers keep the result in a local variable before they look inside.
cos::Object resolve_once(const cos::Document& document, const cos::Object& value) {
    return *cos::resolve_object(document, value);
}

// The catalog's reference and a copy of its dictionary (empty when it has
// none); none without a /Root reference.
std::optional<std::pair<cos::Reference, cos::Dictionary>> catalog_of(
    const cos::Document& document) {
    const auto root = cos::dict_get_ref(document.trailer, "Root");
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    // The dictionary is a snapshot: a catalog stored later with set_object does not show in it.
    return std::pair{*root, dict ? *dict : cos::Dictionary{}};
}

// Object `id` copied for a change; the not-a-dictionary error when it has
// no dictionary.
cos::PdfResult<cos::Object> editable(const cos::Document& document, cos::Reference id) {
    // The caller edits the clone, and the document changes only when it is handed back through
    // set_object. An error return before that leaves the object as it was.
    cos::Object copy = cos::clone_object(*cos::get_object(document, id.number));
    if (!dictionary_of(copy)) return std::unexpected(cos::PdfError::not_dictionary(id));
    return copy;
}

// Adds the keys of a dictionary given directly or by reference. A null pointer or a value of
// another type adds nothing.
void add_dictionary_keys(const cos::Document& document, const cos::Object* value, NameSet& names) {
    if (!value) return;
    const cos::Object resolved = resolve_once(document, *value);
    if (const cos::Dictionary* dict = dictionary_of(resolved)) {
        for (const cos::DictEntry& entry : dict->entries) names.insert(entry.key);
    }
}

// Keys of the old-style dictionary and of the name tree go into one set, so a destination written
// as a name and one written as a string are looked up alike.
NameSet document_destination_names(const cos::Document& document) {
    NameSet names;
    const auto catalog = catalog_of(document);
    if (!catalog) return names;
    add_dictionary_keys(document, cos::dict_get(catalog->second, "Dests"), names);
    if (const auto root = name_dictionary_dests(document, catalog->second)) {
        for (auto& [key, value] : collect_name_tree(document, *root)) names.insert(key);
    }
    return names;
}

// A page written directly into /Kids (number 0) is no reference target.
PageSet page_set(std::span<const cos::Reference> pages) {
    // The count takes in pages without an object number too, because a destination given by page
    // index counts them as well.
    PageSet set{{}, pages.size()};
    for (const cos::Reference& page : pages) {
        if (page.number != 0) set.ids.insert(page);
    }
    return set;
}

// A link without a destination, such as one with a /URI action, is not invalid: there is nothing
// to judge, so it stays. The same goes for annotations of other subtypes and for elements that are
// not dictionaries.
bool names_invalid_link(const cos::Document& document, const cos::Object& element,
                        const PageSet& pages, const NameSet& names) {
    const cos::Object annotation = resolve_once(document, element);
    const cos::Dictionary* dict = dictionary_of(annotation);
    if (!dict) return false;
    const cos::Object* subtype = cos::dict_get(*dict, "Subtype");
    if (!subtype || !subtype->is_name("Link")) return false;
    const auto destination = item_destination(document, *dict);
    return destination && !destination_is_valid(*destination, pages, names);
}

cos::PdfResult<std::uint64_t> remove_invalid_links(cos::Document& document, cos::Reference page,
                                                   const PageSet& pages, const NameSet& names) {
    const cos::SharedObject object = cos::get_object(document, page.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    const cos::Object* annots_value = dict ? cos::dict_get(*dict, "Annots") : nullptr;
    if (!annots_value) return 0;
    const cos::Object annots = resolve_once(document, *annots_value);
    const cos::Array* array = annots.as_array();
    if (!array) return 0;
    // Elements are copied as they were written, so references stay references and the order of the
    // annotations holds.
    cos::Array kept;
    for (const cos::Object& element : *array) {
        if (!names_invalid_link(document, element, pages, names)) kept.push_back(element);
    }
    const std::uint64_t dropped = array->size() - kept.size();
    if (dropped == 0) return 0;
    auto copy = editable(document, page);
    if (!copy) return std::unexpected(copy.error());
    // The page gets a direct array even when /Annots was a reference. The referenced array object
    // is left alone, so another page that shares it keeps its annotations until its own turn.
    cos::dict_set(*dictionary_of(*copy), "Annots", cos::Object(std::move(kept)));
    cos::set_object(document, page.number, page.generation, std::move(*copy));
    return dropped;
}

std::optional<cos::Reference> first_bookmark(const cos::Document& document) {
    const auto catalog = catalog_of(document);
    if (!catalog) return std::nullopt;
    const cos::SharedObject catalog_object = cos::get_object(document, catalog->first.number);
    if (!dictionary_of(*catalog_object)) return std::nullopt;
    const cos::Object* outlines_value = cos::dict_get(catalog->second, "Outlines");
    if (!outlines_value) return std::nullopt;
    const cos::Object outlines = resolve_once(document, *outlines_value);
    const cos::Dictionary* dict = dictionary_of(outlines);
    return dict ? cos::dict_get_ref(*dict, "First") : std::nullopt;
}

// Walks the outline with its own stack instead of recursion, so a long chain of siblings or deep
// nesting does not use up the call stack. Returns the number of bookmarks that lost their
// destination.
cos::PdfResult<std::uint64_t> clear_invalid_bookmarks(cos::Document& document, const PageSet& pages,
                                                      const NameSet& names) {
    const auto first = first_bookmark(document);
    if (!first) return 0;
    std::uint64_t cleared = 0;
    std::vector<cos::Reference> stack{*first};
    std::set<cos::Reference> visited;
    while (!stack.empty()) {
        const cos::Reference id = stack.back();
        stack.pop_back();
        // A bookmark seen before is skipped, which ends loops made by /Next and /First. Once the
        // set outgrows kMaxBookmarks, the entries left on the stack are popped without pushing
        // more, so the loop drains and ends.
        if (!visited.insert(id).second || visited.size() > kMaxBookmarks) continue;
        const cos::SharedObject bookmark = cos::get_object(document, id.number);
        const cos::Dictionary* dict = dictionary_of(*bookmark);
        if (!dict) continue;
        // /Next is pushed before /First so that the child is popped first and a subtree is walked
        // before the following sibling. Both are read ahead of the validity test, because a
        // bookmark with a good target, or with none, must still lead on to the rest.
        if (const auto next = cos::dict_get_ref(*dict, "Next")) stack.push_back(*next);
        if (const auto child = cos::dict_get_ref(*dict, "First")) stack.push_back(*child);
        const auto destination = item_destination(document, *dict);
        if (!destination || destination_is_valid(*destination, pages, names)) continue;
        auto copy = editable(document, id);
        if (!copy) return std::unexpected(copy.error());
        // Both keys go. With only /Dest removed, item_destination would turn to /A and the
        // bookmark would gain a different target. The title and the links to other bookmarks stay,
        // so the outline keeps its shape.
        cos::dict_remove(*dictionary_of(*copy), "Dest");
        cos::dict_remove(*dictionary_of(*copy), "A");
        cos::set_object(document, id.number, id.generation, std::move(*copy));
        ++cleared;
    }
    return cleared;
}

// Goes through the object numbers instead of walking from the catalog, so a use counts even when
// the object that holds it cannot be reached.
NameSet used_destination_names(const cos::Document& document, cos::Reference catalog) {
    NameSet used;
    for (std::uint32_t number : cos::object_numbers(document)) {
        // The shared object returned here lives until the call ends, which keeps the pointers on
        // the collector's stack valid.
        collect_used_destination_names(*cos::get_object(document, number), used);
    }
    collect_used_destination_names(*cos::get_object(document, catalog.number), used);
    return used;
}

// A single node holding the kept pairs sorted by key, and the name
// dictionary pointed at it.
cos::PdfResult<void> replace_name_tree(cos::Document& document, cos::Reference catalog,
                                       std::vector<NameTreePair> kept) {
    // Readers search a name tree by key order, while the pairs arrive in the order the nodes were
    // read. Strings compare byte by byte, so zz, b, a becomes a, b, zz, and pairs with equal keys
    // keep their order.
    std::stable_sort(kept.begin(), kept.end(), [](const NameTreePair& a, const NameTreePair& b) {
        return a.first < b.first;
    });
    cos::Array names;
    for (auto& [key, value] : kept) {
        names.push_back(cos::Object::string(key, false));
        names.push_back(std::move(value));
    }
    cos::Dictionary node;
    cos::dict_set(node, "Names", cos::Object(std::move(names)));
    const std::uint32_t number = cos::add_object(document, std::move(node));
    const cos::Object tree{cos::Reference{number, 0}};

    auto catalog_copy = editable(document, catalog);
    if (!catalog_copy) return std::unexpected(catalog_copy.error());
    // Points into catalog_copy, so an edit made through it is part of the copy stored at the end.
    cos::Object* names_value = cos::dict_get_mut(*dictionary_of(*catalog_copy), "Names");
    // When /Names is a reference, the change belongs in that object, and the catalog itself is not
    // stored.
    if (const cos::Reference* ref = names_value ? names_value->as_ref() : nullptr) {
        const cos::Reference names_id = *ref;
        auto names_copy = editable(document, names_id);
        if (!names_copy) return std::unexpected(names_copy.error());
        cos::dict_set(*dictionary_of(*names_copy), "Dests", tree);
        cos::set_object(document, names_id.number, names_id.generation, std::move(*names_copy));
        return {};
    }
    if (cos::Dictionary* names_dict = names_value ? names_value->as_dict() : nullptr) {
        cos::dict_set(*names_dict, "Dests", tree);
    }
    cos::set_object(document, catalog.number, catalog.generation, std::move(*catalog_copy));
    return {};
}

// Returns the number of pairs dropped. If every name is used, the tree stays as it is, /Kids
// included; a single unused name is enough to have it rebuilt as one node.
cos::PdfResult<std::uint64_t> prune_name_tree(cos::Document& document, cos::Reference catalog,
                                              const cos::Dictionary& catalog_dict,
                                              const NameSet& used) {
    const auto root = name_dictionary_dests(document, catalog_dict);
    if (!root) return 0;
    std::vector<NameTreePair> pairs = collect_name_tree(document, *root);
    std::vector<NameTreePair> kept;
    for (NameTreePair& pair : pairs) {
        if (used.contains(pair.first)) kept.push_back(std::move(pair));
    }
    // Moving pairs out leaves empty shells behind but does not shrink the vector, so the
    // difference is the number dropped. It is taken before kept is moved away below.
    const std::uint64_t dropped = pairs.size() - kept.size();
    if (dropped == 0) return 0;
    auto replaced = replace_name_tree(document, catalog, std::move(kept));
    if (!replaced) return std::unexpected(replaced.error());
    return dropped;
}

cos::PdfResult<std::uint64_t> prune_old_style_dests(cos::Document& document, cos::Reference catalog,
                                                    const cos::Dictionary& catalog_dict,
                                                    const NameSet& used) {
    const cos::Object* dests_value = cos::dict_get(catalog_dict, "Dests");
    if (!dests_value) return 0;
    const cos::Object dests = resolve_once(document, *dests_value);
    const cos::Dictionary* dict = dictionary_of(dests);
    cos::Dictionary kept;
    std::uint64_t dropped = 0;
    // A value that is not a dictionary gives an empty list here, so the count stays 0 and nothing
    // is written. A repeated key is judged at each occurrence.
    for (const cos::DictEntry& entry : dict ? dict->entries : std::vector<cos::DictEntry>{}) {
        if (used.contains(entry.key)) {
            kept.entries.push_back(entry);
        } else {
            ++dropped;
        }
    }
    if (dropped == 0) return 0;
    if (const cos::Reference* ref = dests_value->as_ref()) {
        cos::set_object(document, ref->number, ref->generation, cos::Object(std::move(kept)));
        return dropped;
    }
    // Reads the catalog afresh because catalog_dict was copied before the name tree was pruned.
    // Storing that older copy would bring back the old tree when /Names is written directly in the
    // catalog.
    auto catalog_copy = editable(document, catalog);
    if (!catalog_copy) return std::unexpected(catalog_copy.error());
    cos::dict_set(*dictionary_of(*catalog_copy), "Dests", cos::Object(std::move(kept)));
    cos::set_object(document, catalog.number, catalog.generation, std::move(*catalog_copy));
    return dropped;
}

}  // namespace

std::optional<cos::Object> item_destination(const cos::Document& document,
                                            const cos::Dictionary& item) {
    // A /Dest entry settles the matter even if it turns out to be invalid; the action is then not
    // looked at.
    if (const cos::Object* dest = cos::dict_get(item, "Dest")) return resolve_once(document, *dest);
    const cos::Object* action_value = cos::dict_get(item, "A");
    if (!action_value) return std::nullopt;
    const cos::Object action = resolve_once(document, *action_value);
    const cos::Dictionary* dict = dictionary_of(action);
    if (!dict) return std::nullopt;
    const cos::Object* kind = cos::dict_get(*dict, "S");
    // Other actions, such as /URI or /GoToR, do not lead to a page of this document. They give no
    // destination, and so the callers leave the item alone.
    if (!kind || !kind->is_name("GoTo")) return std::nullopt;
    const cos::Object* target = cos::dict_get(*dict, "D");
    if (!target) return std::nullopt;
    return resolve_once(document, *target);
}

// Of an array only the first element counts: a listed page reference, or an index from 0 up to the
// page count, so with three pages 2 is valid and 3 is not. A name is valid as soon as it is
// defined; where its definition leads is not examined.
bool destination_is_valid(const cos::Object& destination, const PageSet& pages,
                          const NameSet& names) {
    if (const cos::Array* array = destination.as_array()) {
        if (array->empty()) return false;
        const cos::Object& first = array->front();
        if (const cos::Reference* ref = first.as_ref()) return pages.ids.contains(*ref);
        if (const std::int64_t* index = first.as_int()) {
            return *index >= 0 && static_cast<std::uint64_t>(*index) < pages.count;
        }
        return false;
    }
    // A value that is neither a string nor a name, such as a dictionary or a number, has no bytes
    // to look up and is invalid.
    const auto name = destination_name_bytes(destination);
    return name && names.contains(*name);
}

std::optional<std::string> destination_name_bytes(const cos::Object& object) {
    if (const cos::PdfString* text = object.as_string()) return text->bytes;
    if (const cos::Name* name = object.as_name()) return name->bytes;
    return std::nullopt;
}

std::optional<cos::Object> name_dictionary_dests(const cos::Document& document,
                                                 const cos::Dictionary& catalog) {
    const cos::Object* names_value = cos::dict_get(catalog, "Names");
    if (!names_value) return std::nullopt;
    const cos::Object names = resolve_once(document, *names_value);
    const cos::Dictionary* dict = dictionary_of(names);
    const cos::Object* dests = dict ? cos::dict_get(*dict, "Dests") : nullptr;
    if (!dests) return std::nullopt;
    // Handed back unresolved, so that collect_name_tree sees a reference to the root and can
    // record it as visited.
    return *dests;
}

std::vector<NameTreePair> collect_name_tree(const cos::Document& document,
                                            const cos::Object& root) {
    std::vector<NameTreePair> pairs;
    std::deque<std::pair<cos::Object, std::size_t>> queue;
    queue.emplace_back(root, 0);
    std::set<cos::Reference> visited;
    while (!queue.empty()) {
        auto [node, depth] = std::move(queue.front());
        queue.pop_front();
        // The root has depth 0, so with a limit of 64 up to 65 levels are read.
        if (depth > kMaxNameTreeDepth) continue;
        if (const cos::Reference* ref = node.as_ref()) {
            // Guards against cycles and against reading a shared node twice. Because the queue
            // works level by level, a node is first met at its smallest depth.
            if (!visited.insert(*ref).second) continue;
            node = resolve_once(document, node);
        }
        const cos::Dictionary* dict = dictionary_of(node);
        if (!dict) continue;
        if (const cos::Object* names_value = cos::dict_get(*dict, "Names")) {
            const cos::Object names = resolve_once(document, *names_value);
            if (const cos::Array* array = names.as_array()) {
                // Keys and values alternate. The bound i + 1 leaves out a last key without a
                // value: of three elements only the first two form a pair.
                for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                    const cos::Object key = resolve_once(document, (*array)[i]);
                    const cos::PdfString* text = key.as_string();
                    // The value is kept as written, so a reference can go back into a rebuilt tree
                    // unchanged. A pair whose key is not a string is passed over.
                    if (text) pairs.emplace_back(text->bytes, (*array)[i + 1]);
                }
            }
        }
        if (const cos::Object* kids_value = cos::dict_get(*dict, "Kids")) {
            const cos::Object kids = resolve_once(document, *kids_value);
            if (const cos::Array* array = kids.as_array()) {
                for (const cos::Object& kid : *array) queue.emplace_back(kid, depth + 1);
            }
        }
    }
    return pairs;
}

void collect_used_destination_names(const cos::Object& object, NameSet& used) {
    // Holds pointers into object, which must stay alive and unchanged until the loop ends.
    std::vector<const cos::Object*> stack{&object};
    const auto add_name = [&](const cos::Object* value) {
        if (!value) return;
        if (auto name = destination_name_bytes(*value)) used.insert(std::move(*name));
    };
    while (!stack.empty()) {
        const cos::Object* current = stack.back();
        stack.pop_back();
        if (const cos::Array* array = current->as_array()) {
            for (const cos::Object& element : *array) stack.push_back(&element);
            continue;
        }
        const cos::Dictionary* dict = dictionary_of(*current);
        if (!dict) continue;
        add_name(cos::dict_get(*dict, "Dest"));
        const cos::Object* kind = cos::dict_get(*dict, "S");
        // /D counts only next to one of these action types, so a definition written as a
        // dictionary with a /D of its own is not taken for a use. Names meant for another file
        // count too; at worst that keeps a definition that could have gone.
        if (kind && (kind->is_name("GoTo") || kind->is_name("GoToR") || kind->is_name("GoToE"))) {
            add_name(cos::dict_get(*dict, "D"));
        }
        // Every value is searched in turn, which reaches actions nested in annotations or in other
        // actions.
        for (const cos::DictEntry& entry : dict->entries) stack.push_back(&entry.value);
    }
}

cos::PdfResult<LinkCleanup> remove_invalid_links_and_bookmarks(
    cos::Document& document, std::span<const cos::Reference> pages) {
    const PageSet set = page_set(pages);
    const NameSet names = document_destination_names(document);
    LinkCleanup result;
    // Pages are stored one at a time, so after an error the pages already handled stay changed.
    for (const cos::Reference& page : pages) {
        auto dropped = remove_invalid_links(document, page, set, names);
        if (!dropped) return std::unexpected(dropped.error());
        result.links_removed += *dropped;
    }
    auto cleared = clear_invalid_bookmarks(document, set, names);
    if (!cleared) return std::unexpected(cleared.error());
    result.bookmarks_cleared = *cleared;
    return result;
}

cos::PdfResult<std::uint64_t> remove_unreferenced_named_destinations(cos::Document& document) {
    const auto catalog = catalog_of(document);
    if (!catalog) return 0;
    // Collected once, before either removal, so the name tree and the old-style dictionary are
    // pruned against the same set.
    const NameSet used = used_destination_names(document, catalog->first);
    auto from_tree = prune_name_tree(document, catalog->first, catalog->second, used);
    if (!from_tree) return std::unexpected(from_tree.error());
    auto from_dictionary = prune_old_style_dests(document, catalog->first, catalog->second, used);
    if (!from_dictionary) return std::unexpected(from_dictionary.error());
    return *from_tree + *from_dictionary;
}

}  // namespace ts::optimize
