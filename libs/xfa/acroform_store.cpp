/*
 * Replaces the AcroForm entry in a clone of the catalog object, then stores the clone under the
 * catalog's own object number and generation.
 */
#include "xfa/acroform_store.hpp"

#include "cos/object_dictionary.hpp"

namespace ts::xfa {

std::expected<void, cos::PdfError> store_acroform_in_catalog(cos::Document& document,
                                                             cos::Reference catalog,
                                                             cos::Dictionary acroform) {
    cos::Object copy = cos::clone_object(*cos::get_object(document, catalog.number));
    cos::Dictionary* dict = cos::dictionary_of(copy);
    // Returns before set_object, so a failed call leaves the document's catalog as it was.
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(catalog));
    cos::dict_set(*dict, "AcroForm", cos::Object(std::move(acroform)));
    cos::set_object(document, catalog.number, catalog.generation, std::move(copy));
    return {};
}

}  // namespace ts::xfa
