/*
 * Reads dictionaries out of a document and writes them back by one pattern: take a copy, change
 * it, store it under its number. The document stays unchanged until set_object runs.
 */
#include "organize/dictionary_like.hpp"

namespace ts::organize {

OrganizeResult<cos::Object> editable_dictionary(const cos::Document& document,
                                                cos::Reference reference) {
    const cos::SharedObject loaded = cos::get_object(document, reference.number);
    if (!dictionary_of(*loaded)) return std::unexpected(OrganizeError::not_dictionary(reference));
    return *loaded;
}

OrganizeResult<void> set_catalog_entry(cos::Document& document, cos::Reference catalog,
                                       std::string_view key, cos::Object value) {
    auto editable = editable_dictionary(document, catalog);
    if (!editable) return std::unexpected(editable.error());
    cos::dict_set(*dictionary_of(*editable), key, std::move(value));
    // Storing under the same number and generation keeps existing references to the catalog valid.
    cos::set_object(document, catalog.number, catalog.generation, std::move(*editable));
    return {};
}

cos::Array array_at(const cos::Document& document, const cos::Dictionary& dict,
                    std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    // A value of another type also reads as empty. Returning a copy keeps the result usable after
    // `resolved` is released.
    return array ? *array : cos::Array{};
}

}  // namespace ts::organize
