/*
 * Looks a full name up in the document's form snapshot and returns a copy of the first match,
 * which stays valid after the snapshot is released.
 */
#include "forms/field_lookup.hpp"

#include "forms/form_snapshot.hpp"

namespace ts::forms {

std::expected<FormField, FormError> field_named(const cos::Document& document,
                                                std::string_view full_name) {
    const std::shared_ptr<const FormSnapshot> form = form_snapshot(document);
    const std::span<const std::size_t> named = form->named(full_name);
    if (named.empty()) return std::unexpected(FormError::no_such_field(std::string(full_name)));
    return *form->fields[named.front()];
}

}  // namespace ts::forms
