/*
 * Walks from the trailer to the catalog and on to its form dictionary, giving nothing as soon as a
 * link is missing.
 */
#include "engine/adapters/document_parts.hpp"

namespace ts::engine {

std::optional<cos::Dictionary> catalog_dict(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    return cos::resolve_dict(document, *cos::get_object(document, root->number));
}

std::optional<cos::Dictionary> acro_form_dict(const cos::Document& document) {
    const std::optional<cos::Dictionary> catalog = catalog_dict(document);
    if (!catalog) return std::nullopt;
    // The entry may be a reference or a direct dictionary; resolve_dict below takes either.
    const cos::Object* form = cos::dict_get(*catalog, "AcroForm");
    if (!form) return std::nullopt;
    return cos::resolve_dict(document, *form);
}

}  // namespace ts::engine
