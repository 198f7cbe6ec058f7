#pragma once
// Stand-in for the form-field reader: no fields are read yet.
#include <cstdint>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::engine {

enum class FieldKind { PushButton, CheckBox, RadioButton, Text, Choice, Signature, Other };

struct FormField {
    std::string full_name;
    FieldKind kind = FieldKind::Other;
    std::uint32_t object_number = 0;  // the field dictionary
    std::vector<std::uint32_t> widget_numbers;
    bool has_action = false;
    // The field's value: one entry, or one per selected item of a choice.
    std::vector<std::string> values;
};

struct FormFieldRead {
    std::vector<FormField> fields;
    // Fields found through the page annotations that /Fields leaves out.
    std::uint64_t omitted_from_fields_list = 0;
};

FormFieldRead read_form_fields(const cos::Document& document);

}  // namespace ts::engine
