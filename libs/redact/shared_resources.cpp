/*
 * Drops resource names that still point at removed objects once the content no longer uses them.
 * The page tree is first split into holders, the nodes with their own /Resources, each with the
 * pages that depend on it; a name leaves a holder only when none of those pages uses it. A second
 * walk then goes through the forms reachable from the holders and prunes their /Properties against
 * their own content. Use is judged by the content as it stands in the document, so pages must be
 * rewritten before `rewrite_page_resources` runs. An error ends the work at once, and holders
 * stored before it stay changed.
 */
#include "redact/shared_resources.hpp"

#include <optional>
#include <string>
#include <unordered_map>

#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "redact/page_contents.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/resource_pruning.hpp"

namespace ts::redact {
namespace {

// Decides whether a page-tree node is walked further or counted as a page. /Type wins where it
// says /Pages or /Page; otherwise /Kids decides. A node with /Kids and no /Type is thus an inner
// node, while a /Type /Page with a stray /Kids stays a leaf.
bool has_children(const cos::Dictionary& node) {
    const std::optional<std::string_view> type = cos::dict_get_name(node, "Type");
    if (type == "Pages") return true;
    return dict_contains(node, "Kids") && type != "Page";
}

// Both /Root and /Pages have to be references. If either is missing or written in place there is
// no value, and the callers then treat the document as having no holders.
std::optional<cos::Reference> pages_root(const cos::Document& document) {
    const cos::Object* root = dict_get(document.trailer, "Root");
    if (root == nullptr || root->as_ref() == nullptr) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->as_ref()->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    const cos::Object* pages = dict ? dict_get(*dict, "Pages") : nullptr;
    if (pages == nullptr || pages->as_ref() == nullptr) return std::nullopt;
    return *pages->as_ref();
}

// The /Resources of the object as it is now, resolved and copied.
std::optional<cos::Dictionary> resources_of(const cos::Document& document, ObjectId id) {
    // No value comes back when the object has no dictionary or no /Resources, or when that entry
    // does not resolve to a dictionary. Callers may edit the copy freely; nothing reaches the
    // document until `store_resources`.
    const cos::SharedObject object = cos::get_object(document, id.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    const cos::Object* resources = dict ? dict_get(*dict, "Resources") : nullptr;
    return resources ? resolved_dictionary(document, *resources) : std::nullopt;
}

// Writes the dictionary into the object as a direct value. If /Resources was a reference shared
// with other nodes, the shared object stays as it was and only this holder gets its own pruned
// copy. Editing the shared object instead would take names from pages whose content was not
// examined here.
cos::PdfResult<void> store_resources(cos::Document& document, ObjectId id,
                                     cos::Dictionary resources) {
    cos::Object copy = cos::clone_object(*cos::get_object(document, id.number));
    cos::Dictionary* dict = dictionary_of(copy);
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(id));
    cos::dict_set(*dict, "Resources", cos::Object(std::move(resources)));
    cos::set_object(document, id.number, id.generation, std::move(copy));
    return {};
}

// Finds names by value, not by key: a removed object listed under two names yields both.
// Properties may be references or dictionaries written in place, so whole values are compared.
std::vector<std::string> property_candidates(const cos::Dictionary& properties,
                                             std::span<const cos::Object> removed) {
    std::vector<std::string> names;
    for (const cos::DictEntry& entry : properties.entries) {
        for (const cos::Object& value : removed) {
            if (cos::objects_equal(entry.value, value)) {
                names.push_back(entry.key);
                // One match is enough; going on could list the same name again when `removed`
                // holds equal values.
                break;
            }
        }
    }
    return names;
}

struct Holder {
    std::vector<std::vector<cos::Bytes>> contents;  // one per page
};

// Removes the candidate XObject names no page of the holder draws. Each
// page is walked once for all names.
RedactResult<bool> drop_undrawn_xobjects(const cos::Document& document, cos::Dictionary& xobjects,
                                         std::span<const std::string> candidates,
                                         std::span<const std::vector<cos::Bytes>> contents) {
    std::vector<DrawnNames> pages;
    pages.reserve(contents.size());
    for (const std::vector<cos::Bytes>& content : contents) {
        // Each page starts with an empty set, so a form met on one page is looked into again on
        // the next.
        ObjectIdSet visited;
        pages.push_back(drawn_names(document, content, xobjects, 0, visited));
    }
    bool changed = false;
    for (const std::string& name : candidates) {
        bool used = false;
        for (const DrawnNames& page : pages) {
            const NameUse use = page.use(name);
            // An undecided use stops the whole operation, because dropping the name could break a
            // page and keeping it could leave the removed object reachable. Pages are asked in
            // order, so an earlier page that surely draws the name settles it before an undecided
            // one is reached.
            if (use == NameUse::Unknown) return std::unexpected(RedactError::NotVerified{1});
            if (use == NameUse::Used) {
                used = true;
                break;
            }
        }
        // Removal below repeats until no entry with this name is left, so a key written twice in
        // the dictionary does not survive in its second entry.
        if (used) continue;
        while (cos::dict_remove(xobjects, name)) changed = true;
    }
    return changed;
}

// Works on copies from start to end and stores the result last, so a failure halfway leaves this
// holder untouched. Candidates are gathered first, since they decide whether page contents need
// reading at all.
RedactResult<void> prune_holder(
    cos::Document& document, const HolderPages& holder, const ObjectIdSet& removed_xobjects,
    std::span<const cos::Object> removed_properties,
    const std::unordered_map<ObjectId, std::size_t, ObjectIdHash>& positions) {
    std::optional<cos::Dictionary> resources = resources_of(document, holder.holder);
    if (!resources) return {};
    cos::Dictionary xobjects = resolve_subdictionary(document, *resources, "XObject");
    std::vector<std::string> xobject_names;
    for (const cos::DictEntry& entry : xobjects.entries) {
        const cos::Reference* ref = entry.value.as_ref();
        // Only references are compared, which is enough because an XObject is a stream and streams
        // are always indirect objects.
        if (ref != nullptr && removed_xobjects.contains(*ref)) xobject_names.push_back(entry.key);
    }
    const std::vector<std::string> property_names = property_candidates(
        resolve_subdictionary(document, *resources, "Properties"), removed_properties);
    // Most of the cost lies in reading and scanning pages, so a holder that names nothing removed
    // ends here.
    if (xobject_names.empty() && property_names.empty()) return {};

    // Stays empty for a holder without pages, such as a node whose pages all have their own
    // /Resources. No page then draws a candidate XObject, and every one of them is dropped.
    std::vector<std::vector<cos::Bytes>> contents;
    for (const ObjectId page : holder.pages) {
        const cos::SharedObject object = cos::get_object(document, page.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        // The page's index in document order, handed to the reader; a page that `collect_pages`
        // did not list gets 0.
        const auto position = positions.find(page);
        auto read = read_page_contents(document, dict ? *dict : cos::Dictionary{},
                                       position == positions.end() ? 0 : position->second);
        if (!read) return std::unexpected(read.error());
        contents.push_back(std::move(read->bytes));
    }
    auto xobjects_changed = drop_undrawn_xobjects(document, xobjects, xobject_names, contents);
    if (!xobjects_changed) return std::unexpected(xobjects_changed.error());
    // Has to come before the properties step, which works on `resources` and should see the
    // XObjects that remain.
    if (*xobjects_changed) cos::dict_set(*resources, "XObject", cos::Object(std::move(xobjects)));
    auto properties_changed =
        drop_unused_properties(document, *resources, property_names, contents);
    if (!properties_changed) return std::unexpected(RedactError(properties_changed.error()));
    // Without a change nothing is stored, so the object is not marked as changed in the document.
    if (!*xobjects_changed && !*properties_changed) return {};
    auto stored = store_resources(document, holder.holder, std::move(*resources));
    if (!stored) return std::unexpected(RedactError(stored.error()));
    return {};
}

// A true result lets the caller use the stream and its resolved /Resources without further checks.
// A form without its own /Resources gives false: its names are looked up in the resources of the
// page that draws it, and the holder step has already dealt with those.
bool is_form_with_resources(const cos::Document& document, const cos::Object& object) {
    const cos::Stream* stream = object.as_stream();
    if (stream == nullptr || !cos::dict_get(stream->dict, "Subtype") ||
        !cos::dict_get(stream->dict, "Subtype")->is_name("Form")) {
        return false;
    }
    const cos::Object* resources = dict_get(stream->dict, "Resources");
    return resources != nullptr && resolved_dictionary(document, *resources).has_value();
}

// The /Properties of every form reachable from the holders' resources.
RedactResult<void> prune_form_properties(cos::Document& document,
                                         std::span<const HolderPages> holders,
                                         std::span<const cos::Object> removed_properties) {
    // Resource dictionaries still to be searched for forms. They are read again from the document,
    // so they already reflect what the holder step stored.
    std::vector<cos::Dictionary> stack;
    for (const HolderPages& holder : holders) {
        if (auto resources = resources_of(document, holder.holder)) {
            stack.push_back(std::move(*resources));
        }
    }
    ObjectIdSet visited;
    while (!stack.empty()) {
        const cos::Dictionary resources = std::move(stack.back());
        stack.pop_back();
        for (const cos::DictEntry& entry :
             resolve_subdictionary(document, resources, "XObject").entries) {
            const cos::Reference* ref = entry.value.as_ref();
            // Marking the reference before looking at it means a form shared by many pages is
            // handled once, and forms that refer to each other in a circle cannot loop forever.
            if (ref == nullptr || !visited.insert(*ref).second) continue;
            // Every distinct reference counts, images included. Passing the limit is an error,
            // because stopping quietly would leave forms unexamined.
            if (visited.size() > kMaxResourceWalkIds) {
                return std::unexpected(RedactError(cos::PdfError::syntax(
                    "redaction could not fully inspect shared form resources", 0)));
            }
            const cos::SharedObject form = cos::get_object(document, ref->number);
            if (!is_form_with_resources(document, *form)) continue;
            cos::Dictionary own =
                *resolved_dictionary(document, *dict_get(form->as_stream()->dict, "Resources"));
            const std::vector<std::string> names = property_candidates(
                resolve_subdictionary(document, own, "Properties"), removed_properties);
            // The stream is decoded only when the form names a removed value.
            if (!names.empty()) {
                cos::PdfResult<cos::Bytes> bytes =
                    cos::decode_stream(*form->as_stream(), cos::kFullDecodeLimit);
                if (!bytes) return std::unexpected(RedactError(bytes.error()));
                // The form's content is passed as a single page with one part, the shape the
                // shared function expects.
                const std::vector<std::vector<cos::Bytes>> content{{std::move(*bytes)}};
                auto changed = drop_unused_properties(document, own, names, content);
                if (!changed) return std::unexpected(RedactError(changed.error()));
                if (*changed) {
                    auto stored = store_resources(document, *ref, own);
                    if (!stored) return std::unexpected(RedactError(stored.error()));
                }
            }
            // Pushed even if nothing changed, since forms nested inside this one may still name
            // removed values.
            stack.push_back(std::move(own));
        }
    }
    return {};
}

}  // namespace

// Depth-first walk in which every node carries the nearest holder above it. Holders are kept as
// indexes and not pointers, because adding one may move the vector's storage.
std::vector<HolderPages> resource_holders(const cos::Document& document) {
    std::vector<HolderPages> holders;
    const std::optional<cos::Reference> root = pages_root(document);
    if (!root) return holders;
    struct Item {
        ObjectId node;
        std::optional<std::size_t> holder;
    };
    std::vector<Item> stack{{*root, std::nullopt}};
    ObjectIdSet visited;
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        // A node reached a second time is skipped, so circular /Kids end and a page listed twice
        // is counted once.
        if (!visited.insert(item.node).second || visited.size() > kMaxResourceWalkIds) continue;
        const cos::SharedObject object = cos::get_object(document, item.node.number);
        const cos::Dictionary* node = dictionary_of(*object);
        if (node == nullptr) continue;
        // A node's own /Resources replaces the inherited one completely, for itself and everything
        // below it. A leaf with the key becomes a holder whose only page is itself.
        if (dict_contains(*node, "Resources")) {
            item.holder = holders.size();
            holders.push_back({item.node, {}});
        }
        if (!has_children(*node)) {
            // A page with no /Resources on itself or above it belongs to no holder.
            if (item.holder) holders[*item.holder].pages.push_back(item.node);
            continue;
        }
        const cos::Object* kids_entry = dict_get(*node, "Kids");
        if (kids_entry == nullptr) continue;
        const cos::SharedObject kids = cos::resolve_object(document, *kids_entry);
        if (const cos::Array* items = kids->as_array()) {
            for (const cos::Object& kid : *items) {
                if (const cos::Reference* ref = kid.as_ref()) stack.push_back({*ref, item.holder});
            }
        }
    }
    return holders;
}

RedactResult<void> rewrite_page_resources(cos::Document& document,
                                          std::span<const ObjectId> removed_xobjects,
                                          std::span<const cos::Object> removed_properties) {
    if (removed_xobjects.empty() && removed_properties.empty()) return {};
    if (!pages_root(document)) return {};
    const std::vector<HolderPages> holders = resource_holders(document);
    std::unordered_map<ObjectId, std::size_t, ObjectIdHash> positions;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Keeps the first index when the same page appears more than once.
        positions.try_emplace(ObjectId{pages[i].number, pages[i].generation}, i);
    }
    // A set, because every XObject entry of every holder is looked up in it.
    const ObjectIdSet removed(removed_xobjects.begin(), removed_xobjects.end());
    for (const HolderPages& holder : holders) {
        auto pruned = prune_holder(document, holder, removed, removed_properties, positions);
        if (!pruned) return pruned;
    }
    // The form walk concerns /Properties alone, so removed XObjects by themselves do not need it.
    if (removed_properties.empty()) return {};
    return prune_form_properties(document, holders, removed_properties);
}

}  // namespace ts::redact
