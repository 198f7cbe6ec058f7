#pragma once
// What the pages show of form filling: a value just filled in, drawn over
// its widget until the page's image catches up; the frame round the field
// being filled; the outline of the editable field under the pointer; and,
// when asked for, every field tinted, required ones outlined in red.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "forms/field_model.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/forms/field_stop.hpp"

namespace ts::ui {

inline constexpr std::uint64_t kMaxListRows = 10'000;

struct FormFillInputs {
    std::span<const forms::FormField> fields;
    const std::set<std::pair<std::string, std::uint64_t>>* stale = nullptr;
    std::optional<FieldStop> focus;  // the field being filled
    bool filling = false;            // Prepare Form is off
    bool highlight = false;          // the tab's field highlight
    bool fill_allowed = false;       // the document lets its fields be filled in
    // Set by the filling step: the widget the pointer is over this frame,
    // when no comment keeps it.
    std::optional<FieldStop> under_pointer;
};

// The rows of a list box: the option shown first and how many fit (at
// least 1, at most kMaxListRows).
struct ListRows {
    std::uint64_t first = 0;
    std::uint64_t visible = 1;
};
ListRows list_box_rows(const forms::FormField& field, const forms::FieldWidget& widget);

// The page step.
void form_fill_overlay(PageStepContext& step);

}  // namespace ts::ui
