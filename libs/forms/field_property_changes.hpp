#pragma once
// How the properties of one field are to change. Every member is optional:
// an absent member leaves that property as it is. Plain data, compared with
// field_property_changes_eq.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "forms/field_action.hpp"
#include "forms/field_format.hpp"
#include "forms/field_model.hpp"

namespace ts::forms {

struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// PDF border style names S, D, B, I and U, in this order.
enum class BorderStyle : std::uint8_t { Solid, Dashed, Beveled, Inset, Underline };

// The standard fonts "Helv", "TiRo" and "Cour" of the form's resources.
enum class FieldFont : std::uint8_t { Helvetica, TimesRoman, Courier };

// A complete look for every widget of a field.
struct FieldAppearance {
    double border_width = 1;  // 0..12 points
    std::optional<Rgb> border_colour;
    std::optional<Rgb> fill_colour;
    BorderStyle border_style = BorderStyle::Solid;
    Rgb text_colour;
    FieldFont font = FieldFont::Helvetica;
    friend bool operator==(const FieldAppearance&, const FieldAppearance&) = default;
};

// A colour of a patch: left as it is, removed, or set.
struct ColourUnchanged {
    friend bool operator==(const ColourUnchanged&, const ColourUnchanged&) = default;
};
struct ColourRemoved {
    friend bool operator==(const ColourRemoved&, const ColourRemoved&) = default;
};
using PatchColour = std::variant<ColourUnchanged, ColourRemoved, Rgb>;

// Only the parts of a look that it names change.
struct AppearancePatch {
    PatchColour border_colour;
    PatchColour fill_colour;
    std::optional<double> border_width;
    std::optional<BorderStyle> border_style;
    std::optional<Rgb> text_colour;
    std::optional<FieldFont> font;
    friend bool operator==(const AppearancePatch&, const AppearancePatch&) = default;
};

struct FieldValidation {
    struct NotValidated {
        friend bool operator==(const NotValidated&, const NotValidated&) = default;
    };
    std::variant<NotValidated, RangeValidation> value;
    friend bool operator==(const FieldValidation&, const FieldValidation&) = default;
};

struct WidgetCaption {
    std::uint64_t widget = 0;
    std::string text;
    friend bool operator==(const WidgetCaption&, const WidgetCaption&) = default;
};
struct WidgetRect {
    std::uint64_t widget = 0;
    std::array<double, 4> rect{0, 0, 0, 0};  // two corners in any order
    friend bool operator==(const WidgetRect&, const WidgetRect&) = default;
};
struct WidgetRotation {
    std::uint64_t widget = 0;
    std::uint64_t degrees = 0;
    friend bool operator==(const WidgetRotation&, const WidgetRotation&) = default;
};
struct FlagChange {
    std::uint32_t mask = 0;
    bool set = false;
    friend bool operator==(const FlagChange&, const FlagChange&) = default;
};

struct FieldPropertyChanges {
    std::optional<std::string> name;  // the new partial name
    std::optional<std::string> tooltip;
    std::optional<WidgetCaption> caption;
    std::optional<bool> read_only;
    std::optional<bool> required;
    std::optional<bool> multiline;
    std::optional<std::optional<std::uint64_t>> max_len;  // inner nothing: remove /MaxLen
    std::optional<std::vector<std::string>> options;
    std::optional<double> font_size;  // 0: automatic
    std::optional<WidgetRect> rect;
    std::optional<FieldAppearance> look;
    std::optional<AppearancePatch> appearance_patch;
    std::optional<FieldFormat> format;
    std::optional<FieldValidation> validation;
    std::optional<FieldCalculation> calculation;
    std::vector<FlagChange> flag_changes;  // applied in order
    std::optional<std::uint64_t> alignment;
    std::optional<std::optional<std::string>> default_value;  // inner nothing: remove /DV
    std::optional<bool> locked;
    std::optional<std::vector<TriggeredAction>> actions;
    std::optional<CheckStyle> check_style;
    std::optional<WidgetRotation> rotation;
};

// Member by member; reals compare numerically, so a NaN equals nothing (not
// even itself) and 0 equals -0.
bool field_property_changes_eq(const FieldPropertyChanges& a, const FieldPropertyChanges& b);

}  // namespace ts::forms
