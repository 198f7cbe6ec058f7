#pragma once
// Filling a field by its full name, putting fields back to their defaults,
// and listing the fields whose appearances could not draw a character. Each
// ends with one recalculation of the form.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_scripts.hpp"
#include "forms/field_value.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// Sets the first field of that full name (read-only ones refused), gives the
// other fields of the same name and kind the same value, and recalculates.
std::expected<void, FormError> fill_field_by_name(cos::Document& document,
                                                  std::string_view full_name,
                                                  const FieldValue& value,
                                                  const FieldScriptRunner& runner);

// One value for the field of that full name, in a batch.
struct NamedFieldValue {
    std::string name;
    FieldValue value;
};

enum class ReadOnlyFields { Refuse, Fill };

// What a batch fill did: each entry's own answer, in order, and the one
// recalculation that follows them all.
struct BatchFill {
    std::vector<std::expected<void, FormError>> entries;
    std::expected<std::uint64_t, FormError> recalculation = 0;
};

// Fills each entry as fill_field_by_name would, from one reading of the form
// and with one recalculation at the end, so a batch takes time in proportion
// to its size. Values set before a refused entry stay.
BatchFill fill_fields_by_name(cos::Document& document, std::span<const NamedFieldValue> values,
                              const FieldScriptRunner& runner, ReadOnlyFields read_only);

// Every field, or the named ones, back to its default value: the number of
// fields set. An unknown name refuses before anything changes.
std::expected<std::uint64_t, FormError> reset_fields(
    cos::Document& document, const std::optional<std::vector<std::string>>& names);

// (full name, first undrawn character) of each field that has one.
std::vector<std::pair<std::string, char32_t>> undrawn_characters(const cos::Document& document);

}  // namespace ts::forms
