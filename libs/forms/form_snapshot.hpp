#pragma once
// The document's form as the field reader reads it, kept with the document
// and its copies. After an edit only the /Fields entries whose objects the
// edit changed (or, going back, an undo restored) are read again; anything
// else that the reading met changing reads the whole form again. Work on
// one field of a large form, filling above all, then costs that field.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_model.hpp"

namespace ts::forms {

struct FormSnapshot {
    // In the order read_form_fields gives them.
    std::vector<std::shared_ptr<const FormField>> fields;
    std::uint64_t unlisted_count = 0;
    std::size_t calculated_count = 0;
    // The positions in `fields` of each full name, ascending.
    std::shared_ptr<const std::unordered_map<std::string, std::vector<std::size_t>>> by_name;

    std::span<const std::size_t> named(std::string_view name) const;
    FormFields copy() const;
};

// Whether the field has a calculation to run (recognised or a script).
bool has_calculation(const FormField& field);

std::shared_ptr<const FormSnapshot> form_snapshot(const cos::Document& document);

}  // namespace ts::forms
