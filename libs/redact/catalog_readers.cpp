/*
 * Reads the document catalog, works out which optional-content groups start hidden, and strips
 * those groups from the catalog's own lists. The document is const throughout: lookups hand back
 * copies of dictionaries, and the rewrite edits such copies and stores them in the catalog the
 * caller passed. The hidden list comes from the document rather than from that catalog, so a
 * caller computes it first and then passes it to the rewrite together with the groups still
 * needed.
 */
#include "redact/catalog_readers.hpp"

#include <utility>

#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

// The references of the array under `key` (a reference to it followed).
std::vector<ObjectId> references_in(const cos::Document& document, const cos::Dictionary& dict,
                                    std::string_view key) {
    // A missing entry, a value that is not an array and an empty array all give an empty list, so
    // callers cannot tell them apart. Order and duplicates are kept.
    std::vector<ObjectId> ids;
    const cos::Object* entry = cos::dict_get(dict, key);
    if (entry == nullptr) return ids;
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    const cos::Array* array = value->as_array();
    if (array == nullptr) return ids;
    for (const cos::Object& element : *array) {
        if (const cos::Reference* ref = element.as_ref()) ids.push_back(*ref);
    }
    return ids;
}

// Replaces the array under `key` by its filtered elements, made direct.
void filter_array(const cos::Document& document, cos::Dictionary& dict, std::string_view key,
                  std::span<const ObjectId> hidden, const ObjectIdSet& needed) {
    const cos::Object* entry = cos::dict_get(dict, key);
    if (entry == nullptr) return;
    // The shared object stays in a local because the array pointer below points into it.
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    const cos::Array* array = value->as_array();
    if (array == nullptr) return;
    // With an entry such as 30 0 R, the dictionary gets its own array and object 30 keeps its old
    // contents. An absent key stays absent.
    cos::dict_set(dict, key, cos::Object(drop_hidden_groups(*array, hidden, needed)));
}

}  // namespace

std::optional<CatalogEntries> read_catalog(const cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    const cos::Reference* ref = root ? root->as_ref() : nullptr;
    if (ref == nullptr) return std::nullopt;
    // The lookup goes by object number alone; the generation is only carried along in the returned
    // id.
    const cos::SharedObject object = cos::get_object(document, ref->number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (dict == nullptr) return std::nullopt;
    return CatalogEntries{*ref, *dict};
}

std::optional<cos::Dictionary> dict_get_dictionary(const cos::Document& document,
                                                   const cos::Dictionary& dict,
                                                   std::string_view key) {
    const cos::Object* entry = cos::dict_get(dict, key);
    if (entry == nullptr) return std::nullopt;
    return resolved_dictionary(document, *entry);
}

std::vector<ObjectId> default_hidden_groups(const cos::Document& document) {
    const std::optional<CatalogEntries> catalog = read_catalog(document);
    if (!catalog) return {};
    const auto properties = dict_get_dictionary(document, catalog->entries, "OCProperties");
    if (!properties) return {};
    const auto configuration = dict_get_dictionary(document, *properties, "D");
    if (!configuration) return {};
    const std::vector<ObjectId> groups = references_in(document, *properties, "OCGs");
    const ObjectIdSet group_set(groups.begin(), groups.end());
    std::vector<ObjectId> hidden;
    const cos::Object* base = cos::dict_get(*configuration, "BaseState");
    // Here a listed group is hidden unless /ON names it, and /OFF is not read. With groups 10, 11,
    // 12 and /ON [11 0 R], the result is 10, 12.
    if (base != nullptr && base->is_name("OFF")) {
        const std::vector<ObjectId> on = references_in(document, *configuration, "ON");
        const ObjectIdSet on_set(on.begin(), on.end());
        for (const ObjectId& id : groups) {
            if (!on_set.contains(id)) hidden.push_back(id);
        }
        return hidden;
    }
    for (const ObjectId& id : references_in(document, *configuration, "OFF")) {
        // An /OFF reference outside /OCGs is ignored: /OFF [13 0 R 11 0 R] with groups 10 and 11
        // gives just 11.
        if (group_set.contains(id)) hidden.push_back(id);
    }
    return hidden;
}

cos::Array drop_hidden_groups(std::span<const cos::Object> elements,
                              std::span<const ObjectId> hidden, const ObjectIdSet& needed) {
    const ObjectIdSet hidden_set(hidden.begin(), hidden.end());
    cos::Array kept;
    for (const cos::Object& element : elements) {
        const cos::Reference* ref = element.as_ref();
        // Only direct references are tested, so a nested array passes through whole, hidden groups
        // inside it included.
        if (ref != nullptr && hidden_set.contains(*ref) && !needed.contains(*ref)) continue;
        kept.push_back(element);
    }
    return kept;
}

void rewrite_optional_content(const cos::Document& document, cos::Dictionary& catalog,
                              std::span<const ObjectId> hidden, const ObjectIdSet& needed) {
    // Leaves the catalog exactly as it was, with its indirect entries still indirect.
    if (hidden.empty()) return;
    std::optional<cos::Dictionary> properties =
        dict_get_dictionary(document, catalog, "OCProperties");
    if (!properties) return;
    filter_array(document, *properties, "OCGs", hidden, needed);
    if (std::optional<cos::Dictionary> configuration =
            dict_get_dictionary(document, *properties, "D")) {
        for (std::string_view key : {"ON", "OFF", "Order", "Locked"}) {
            filter_array(document, *configuration, key, hidden, needed);
        }
        // The filtered copy has to go back into its parent, /D first and then /OCProperties, or
        // the edits would be lost with the locals.
        cos::dict_set(*properties, "D", cos::Object(std::move(*configuration)));
    }
    cos::dict_set(catalog, "OCProperties", cos::Object(std::move(*properties)));
}

}  // namespace ts::redact
