#pragma once
// Running every calculated field once, in the document's calculation order
// (/CO first, then the other calculated fields in field order), and storing
// each changed result.
#include <cstdint>
#include <expected>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/field_scripts.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// The number of fields whose value changed. Results stored before a failure
// stay in the document.
std::expected<std::uint64_t, FormError> recalculate_fields(cos::Document& document,
                                                           const FieldScriptRunner& runner);

// The same, starting from the document's fields already read: `current`
// must show the document as it stands now.
std::expected<std::uint64_t, FormError> recalculate_fields(cos::Document& document,
                                                           const FieldScriptRunner& runner,
                                                           std::vector<FormField> current);

}  // namespace ts::forms
