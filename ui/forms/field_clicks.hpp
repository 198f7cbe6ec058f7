#pragma once
// What a click on a form field's widget does on the page, decided from the
// field alone: a notice, a new value, an editor to open, or the button's
// action. The document view carries the outcome out.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "forms/field_model.hpp"
#include "forms/field_value.hpp"

namespace ts::ui {

// Where the click fell and how: the fraction of the widget's shown height
// above the pointer (0 at its top edge), and the modifiers held.
struct FieldClick {
    double from_top = 0;  // 0 to 1; not finite: no row
    bool ctrl = false;
    bool shift = false;
    bool double_click = false;
};

struct FieldClickOutcome {
    struct Nothing {};
    // An English template with {name} for the field's name.
    struct Notice {
        std::string text;
    };
    struct Fill {
        forms::FieldValue value;
    };
    struct OpenText {};
    struct OpenChoices {};
    struct RunButton {
        forms::ButtonAction action;
    };
    struct Sign {};
    std::variant<Nothing, Notice, Fill, OpenText, OpenChoices, RunButton, Sign> value;
};

inline constexpr const char* kFillRefusedNotice =
    "The document's security settings don't allow filling in form fields";
inline constexpr const char* kReadOnlyNotice = "{name} is read-only";
inline constexpr const char* kNoActionNotice = "{name} has no action";

// A primary click on widget `widget_index` of `field`.
FieldClickOutcome field_click(const forms::FormField& field, std::size_t widget_index,
                              bool fill_allowed, const FieldClick& click);

// The value a check box or radio button takes when it is activated (a
// click, or Space on the focused widget); none when nothing changes.
std::optional<forms::FieldValue> toggled_value(const forms::FormField& field,
                                               std::size_t widget_index);

// The option index a click picks in a list box widget, none above the first
// row, below the last option or outside the rows.
std::optional<std::size_t> list_row_at(const forms::FormField& field,
                                       const forms::FieldWidget& widget, double from_top);

// The values of a list box after a click picked option `picked`.
std::vector<std::string> picked_list_values(const forms::FormField& field, std::size_t picked,
                                            bool ctrl, bool shift);

}  // namespace ts::ui
