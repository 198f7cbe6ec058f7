#pragma once
// Bringing the AcroForm fields, the XFA data and the laid-out pages of a
// form back into agreement after data reached it from outside the form: an
// imported data file, or a picture put into an image field's data.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/edit_context.hpp"
#include "forms/field_model.hpp"

namespace ts::engine {

// Lays the form out again when the context keeps its template, copies the
// data values into the fields and, after an import into a form without a
// kept template, empties the fields the data does not bind. Never fails the
// edit: problems go to the context's error list, counts to its log lines.
void merge_form_data(cos::Document& document, EditContext& context, bool imported);

// The full names of the fields whose value changed to the one their XFA
// data holds, in the data's order. A field that can't be set is skipped.
std::vector<std::string> copy_xfa_data_to_fields(cos::Document& document);

// The export value of the first option whose export value or display text
// is `text`, else `text` itself.
std::string find_named_entry(std::span<const forms::FieldOption> options, std::string_view text);

}  // namespace ts::engine
