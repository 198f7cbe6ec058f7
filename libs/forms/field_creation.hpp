#pragma once
// Adding one new field with one widget to a page: the kind decides the
// field entries and the default name; radio buttons join or make a group.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

struct NewFieldKind {
    // No member initialisers here: the variant must see Text as default
    // constructible while this type is still incomplete (value-initialised
    // it is single-line).
    struct Text {
        bool multiline;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Date {
        friend bool operator==(const Date&, const Date&) = default;
    };
    struct CheckBox {
        friend bool operator==(const CheckBox&, const CheckBox&) = default;
    };
    struct Radio {
        std::string export_value;
        std::optional<std::string> group;
        friend bool operator==(const Radio&, const Radio&) = default;
    };
    struct Dropdown {
        std::vector<std::string> options;
        bool editable = false;
        friend bool operator==(const Dropdown&, const Dropdown&) = default;
    };
    struct ListBox {
        std::vector<std::string> options;
        bool multi_select = false;
        friend bool operator==(const ListBox&, const ListBox&) = default;
    };
    struct Button {
        std::string caption;
        friend bool operator==(const Button&, const Button&) = default;
    };
    struct Image {
        friend bool operator==(const Image&, const Image&) = default;
    };
    struct Signature {
        friend bool operator==(const Signature&, const Signature&) = default;
    };

    std::variant<Text, Date, CheckBox, Radio, Dropdown, ListBox, Button, Image, Signature> value;
    friend bool operator==(const NewFieldKind&, const NewFieldKind&) = default;
};

// The new field's full name (for a radio button, its group's). The
// rectangle (x0, y0, x1, y1) may name its corners in any order. Every
// refusal of the call itself is made before anything is written.
std::expected<std::string, FormError> create_field(cos::Document& document, std::size_t page_index,
                                                   const std::array<double, 4>& rectangle,
                                                   const NewFieldKind& kind,
                                                   std::optional<std::string_view> name);

// /Fields of the AcroForm gains (field, 0); the AcroForm is stored with a
// direct /Fields array (an indirect one is read and taken in).
std::expected<void, FormError> add_field_to_acroform(cos::Document& document,
                                                     cos::Reference acroform, std::uint32_t field);

// Whether `name` is taken: a field has it as its full name or as the name
// of one of its parents ("p" beside "p.c").
bool field_name_taken(const std::vector<FormField>& fields, std::string_view name);

// `base` followed by `n` ("Text1"), or nothing when that name is taken.
std::optional<std::string> default_field_name_candidate(const std::vector<FormField>& fields,
                                                        std::string_view base, std::uint64_t n);

// << /S /JavaScript /JS (script) >>.
cos::Dictionary javascript_action(std::string_view script);

// [r g b] as three reals.
cos::Array rgb_array(double r, double g, double b);

}  // namespace ts::forms
