#include "forms/field_lookup.hpp"

#include <algorithm>

#include "forms/field_tree.hpp"

namespace ts::forms {

std::expected<FormField, FormError> field_named(const cos::Document& document,
                                                std::string_view full_name) {
    FormFields form = read_form_fields(document);
    const auto field = std::find_if(form.fields.begin(), form.fields.end(),
                                    [&](const FormField& f) { return f.name == full_name; });
    if (field == form.fields.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    return std::move(*field);
}

}  // namespace ts::forms
