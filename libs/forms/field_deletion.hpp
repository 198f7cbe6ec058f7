#pragma once
// Taking a field out of a document: its widgets leave their pages and the
// field leaves the field tree. Nothing is destroyed; the objects stay in the
// file with nothing referring to them.
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// A parent field left without kids is unlinked as well, up the chain, so it
// does not read back as a field of its own.
std::expected<void, FormError> delete_field(cos::Document& document, std::string_view full_name);

// Deletes, as delete_field would one after another, the first field of each
// listed full name, reading the form once and writing each page and array
// once; names no field has are passed over. Gives the names deleted, in
// list order, each once.
std::expected<std::vector<std::string>, FormError> delete_fields(
    cos::Document& document, std::span<const std::string> names);

// Every reference to `field` leaves the array under `key` of `container`,
// which is stored with that array as a direct one.
std::expected<void, FormError> remove_reference_from_array(cos::Document& document,
                                                           cos::Reference field,
                                                           cos::Reference container,
                                                           std::string_view key);

}  // namespace ts::forms
