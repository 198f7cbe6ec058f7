#pragma once
// Taking a field out of a document: its widgets leave their pages and the
// field leaves the field tree. Nothing is destroyed; the objects stay in the
// file with nothing referring to them.
#include <expected>
#include <string_view>

#include "cos/document.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// A parent field left without kids is unlinked as well, up the chain, so it
// does not read back as a field of its own.
std::expected<void, FormError> delete_field(cos::Document& document, std::string_view full_name);

// Every reference to `field` leaves the array under `key` of `container`,
// which is stored with that array as a direct one.
std::expected<void, FormError> remove_reference_from_array(cos::Document& document,
                                                           cos::Reference field,
                                                           cos::Reference container,
                                                           std::string_view key);

}  // namespace ts::forms
