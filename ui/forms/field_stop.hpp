#pragma once
// One widget of a form field as the keyboard steps through the form.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ts::ui {

// One widget of a field: where the keyboard stands on the form, and where
// Tab goes next.
struct FieldStop {
    std::string field;  // full name
    std::size_t widget_index = 0;
    std::uint64_t page = 0;
    friend bool operator==(const FieldStop&, const FieldStop&) = default;
};

}  // namespace ts::ui
