/*
 * Enters form fields and optional content groups that came with copied pages into the target's
 * catalog. Both public functions work alike: catalog_entry takes a copy of the catalog's
 * dictionary, its arrays gain the references not yet listed, and the result is written back.
 * store_back does this when the entry was a reference; otherwise the catalog entry itself is set.
 * The fields and group copies passed in are references into the target, while a group's source
 * reference serves only to find its state in the source.
 */
#include "organize/copied_form_and_layers.hpp"

#include <optional>
#include <utility>

#include "organize/dictionary_like.hpp"

namespace ts::organize {
namespace {

// The catalog's reference, when the trailer names a dictionary (or stream).
OrganizeResult<cos::Reference> catalog_reference(const cos::Document& document) {
    const auto root = cos::trailer_root_ref(document.trailer);
    if (!root || !dictionary_of(*cos::get_object(document, root->number))) {
        return std::unexpected(OrganizeError::no_page_tree());
    }
    return *root;
}

// A missing entry and one that is not a dictionary both give an empty dictionary, so lookups can
// be chained without checks. The result is a copy, and editing it does not change the document.
cos::Dictionary dictionary_at(const cos::Document& document, const cos::Dictionary& dict,
                              std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return {};
    return cos::resolve_dict(document, *value).value_or(cos::Dictionary{});
}

// Elements that are not references are skipped, and nested arrays are not searched.
ReferenceSet references_in(const cos::Array& array) {
    ReferenceSet set;
    for (const cos::Object& element : array) {
        if (const cos::Reference* reference = element.as_ref()) set.insert(*reference);
    }
    return set;
}

// A catalog entry holding a dictionary: its entries and, when it was written
// as a reference to an object, that object's reference.
struct CatalogEntry {
    cos::Dictionary dict;
    std::optional<cos::Reference> stored_at;
};

CatalogEntry catalog_entry(const cos::Document& document, const cos::Dictionary& catalog,
                           std::string_view key) {
    const cos::Object* value = cos::dict_get(catalog, key);
    if (!value) return {};
    if (const cos::Reference* reference = value->as_ref()) {
        const cos::SharedObject object = cos::get_object(document, reference->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        // The reference is kept even when its object holds no dictionary; storing back then
        // replaces that object.
        return {dict ? *dict : cos::Dictionary{}, *reference};
    }
    if (const cos::Dictionary* dict = value->as_dict()) return {*dict, std::nullopt};
    return {};
}

// Stores an edited dictionary back under its object (a stream keeps its data).
void store_back(cos::Document& document, cos::Reference at, cos::Dictionary dict) {
    cos::Object stored = cos::clone_object(*cos::get_object(document, at.number));
    if (cos::Stream* stream = stored.as_stream()) {
        stream->dict = std::move(dict);
        cos::set_object(document, at.number, at.generation, std::move(stored));
    } else {
        cos::set_object(document, at.number, at.generation, std::move(dict));
    }
}

}  // namespace

OrganizeResult<void> add_fields_to_acroform(cos::Document& target,
                                            std::span<const cos::Reference> root_fields) {
    // Leaves the target as it is, so no empty form is created.
    if (root_fields.empty()) return {};
    auto catalog = catalog_reference(target);
    if (!catalog) return std::unexpected(catalog.error());
    const cos::SharedObject catalog_object = cos::get_object(target, catalog->number);
    CatalogEntry form = catalog_entry(target, *dictionary_of(*catalog_object), "AcroForm");
    cos::Array fields = array_at(target, form.dict, "Fields");
    ReferenceSet listed = references_in(fields);
    for (const cos::Reference root : root_fields) {
        // insert tells whether the reference is new, which covers both fields listed before and
        // repeats in root_fields: /Fields [5 0 R] with the roots 5, 6 and 6 becomes [5 0 R 6 0 R].
        if (listed.insert(root).second) fields.push_back(cos::Object(root));
    }
    cos::dict_set(form.dict, "Fields", cos::Object(std::move(fields)));
    // A form with an object of its own is rewritten there and the catalog stays unchanged. A
    // missing or direct one becomes a new object that the catalog then refers to.
    if (form.stored_at) {
        store_back(target, *form.stored_at, std::move(form.dict));
        return {};
    }
    const std::uint32_t number = cos::add_object(target, std::move(form.dict));
    return set_catalog_entry(target, *catalog, "AcroForm", cos::Object(cos::Reference{number, 0}));
}

OrganizeResult<void> merge_optional_content(cos::Document& target, const cos::Document& source,
                                            std::span<const CopiedGroup> groups) {
    if (groups.empty()) return {};
    // Stays empty when the source has no catalog dictionary or no /OFF list, and each newly listed
    // group then goes to /ON.
    ReferenceSet source_off;
    if (const auto root = cos::trailer_root_ref(source.trailer)) {
        if (const auto source_catalog = cos::resolve_dict(source, cos::Object(*root))) {
            const cos::Dictionary properties =
                dictionary_at(source, *source_catalog, "OCProperties");
            source_off =
                references_in(array_at(source, dictionary_at(source, properties, "D"), "OFF"));
        }
    }
    auto catalog = catalog_reference(target);
    if (!catalog) return std::unexpected(catalog.error());
    const cos::SharedObject catalog_object = cos::get_object(target, catalog->number);
    CatalogEntry properties =
        catalog_entry(target, *dictionary_of(*catalog_object), "OCProperties");
    cos::Array ocgs = array_at(target, properties.dict, "OCGs");
    cos::Dictionary defaults = dictionary_at(target, properties.dict, "D");
    cos::Array on = array_at(target, defaults, "ON");
    cos::Array off = array_at(target, defaults, "OFF");
    cos::Array order = array_at(target, defaults, "Order");
    ReferenceSet listed = references_in(ocgs);
    // If the source's /OFF holds 7 0 R and the groups are 7 copied to 50 and 8 copied to 51, then
    // /OCGs and /Order gain both copies, /OFF gains 50 and /ON gains 51.
    for (const CopiedGroup& group : groups) {
        // A group the target already lists keeps its present state and its place in /Order.
        if (!listed.insert(group.copy).second) continue;
        ocgs.push_back(cos::Object(group.copy));
        order.push_back(cos::Object(group.copy));
        (source_off.contains(group.source) ? off : on).push_back(cos::Object(group.copy));
    }
    cos::dict_set(properties.dict, "OCGs", cos::Object(std::move(ocgs)));
    cos::dict_set(defaults, "ON", cos::Object(std::move(on)));
    cos::dict_set(defaults, "OFF", cos::Object(std::move(off)));
    cos::dict_set(defaults, "Order", cos::Object(std::move(order)));
    // defaults has to be complete by now, since it is moved into /D. It is stored there directly,
    // even if /D was a reference before.
    cos::dict_set(properties.dict, "D", cos::Object(std::move(defaults)));
    if (properties.stored_at) {
        store_back(target, *properties.stored_at, std::move(properties.dict));
        return {};
    }
    return set_catalog_entry(target, *catalog, "OCProperties",
                             cos::Object(std::move(properties.dict)));
}

}  // namespace ts::organize
