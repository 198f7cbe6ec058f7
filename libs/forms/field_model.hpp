#pragma once
// The in-memory model of a document's form: one FormField per terminal field
// with its widgets. A snapshot of copied texts and numbers plus references
// back into the document; changing a field means writing the document and
// reading the model again.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_format.hpp"

namespace ts::forms {

enum class FieldKind : std::uint8_t { Text, CheckBox, Radio, PushButton, Combo, List, Signature };

// Field flag bits (/Ff) that the form code tests.
inline constexpr std::uint32_t kFlagReadOnly = 0x1;
inline constexpr std::uint32_t kFlagRequired = 0x2;
inline constexpr std::uint32_t kFlagMultiline = 0x1000;
inline constexpr std::uint32_t kFlagPassword = 0x2000;
inline constexpr std::uint32_t kFlagNoToggleToOff = 0x4000;
inline constexpr std::uint32_t kFlagRadio = 0x8000;
inline constexpr std::uint32_t kFlagPushButton = 0x10000;
inline constexpr std::uint32_t kFlagCombo = 0x20000;
inline constexpr std::uint32_t kFlagEdit = 0x40000;
inline constexpr std::uint32_t kFlagSort = 0x80000;
inline constexpr std::uint32_t kFlagFileSelect = 0x100000;
inline constexpr std::uint32_t kFlagMultiSelect = 0x200000;
inline constexpr std::uint32_t kFlagComb = 0x1000000;

// The kind that /FT and /Ff give; nothing for a missing or unknown /FT.
std::optional<FieldKind> field_kind(std::optional<std::string_view> field_type,
                                    std::uint32_t flags);

struct ListBoxLayout {
    std::uint64_t top_index = 0;
    double inset = 0;
    double row_height = 0;
    double font_size = 0;
    friend bool operator==(const ListBoxLayout&, const ListBoxLayout&) = default;
};

struct FieldWidget {
    cos::Reference object;
    std::optional<std::size_t> page;         // first page whose /Annots lists it
    std::array<double, 4> rect{0, 0, 0, 0};  // x0, y0, x1, y1 normalised
    std::optional<std::string> appearance_state;
    std::optional<std::string> on_state;  // check boxes and radio buttons
    std::optional<std::string> caption;   // push buttons
    std::uint32_t rotation = 0;           // 0, 90, 180 or 270
    bool hidden = false;
    bool locked = false;
    std::optional<ListBoxLayout> list_layout;  // list boxes
    std::optional<std::uint64_t> tab_index;    // document-wide tab order
};

struct FieldOption {
    std::string export_value;
    std::string label;
    friend bool operator==(const FieldOption&, const FieldOption&) = default;
};

struct FieldActions {
    FieldFormat format;
    std::optional<RangeValidation> range;
    FieldCalculation calculation;
    // Scripts kept whole because they were not recognised (and not blank).
    std::optional<std::string> format_script;
    std::optional<std::string> keystroke_script;
    std::optional<std::string> validate_script;
    std::optional<std::string> calculate_script;
    // "format", "keystroke", "validate", "calculate" of the scripts kept.
    std::vector<std::string> script_events;
};

enum class LayerStateMode { On, Off, Toggle };

struct LayerStateChange {
    LayerStateMode mode = LayerStateMode::On;
    cos::Reference layer;
    friend bool operator==(const LayerStateChange&, const LayerStateChange&) = default;
};

struct ButtonAction {
    struct ResetForm {
        std::vector<std::string> fields;
        bool exclude = false;
        friend bool operator==(const ResetForm&, const ResetForm&) = default;
    };
    struct Named {
        std::string name;
        friend bool operator==(const Named&, const Named&) = default;
    };
    struct Uri {
        std::string uri;
        friend bool operator==(const Uri&, const Uri&) = default;
    };
    struct GoToPage {
        std::uint64_t page = 0;
        friend bool operator==(const GoToPage&, const GoToPage&) = default;
    };
    struct ShowHide {
        std::vector<std::string> fields;
        bool hide = true;
        friend bool operator==(const ShowHide&, const ShowHide&) = default;
    };
    struct SetLayerState {
        std::vector<LayerStateChange> changes;
        bool preserve_radio_buttons = true;
        friend bool operator==(const SetLayerState&, const SetLayerState&) = default;
    };
    struct Alert {
        std::string message;
        friend bool operator==(const Alert&, const Alert&) = default;
    };
    struct SubmitForm {
        std::string target;
        friend bool operator==(const SubmitForm&, const SubmitForm&) = default;
    };
    struct ImportImage {
        friend bool operator==(const ImportImage&, const ImportImage&) = default;
    };
    struct JavaScript {
        std::string script;
        friend bool operator==(const JavaScript&, const JavaScript&) = default;
    };

    std::variant<ResetForm, Named, Uri, GoToPage, ShowHide, SetLayerState, Alert, SubmitForm,
                 ImportImage, JavaScript>
        value;
    friend bool operator==(const ButtonAction&, const ButtonAction&) = default;
};

struct FormField {
    std::string name;  // full name, partial names joined with "."
    FieldKind kind = FieldKind::Text;
    std::uint32_t flags = 0;
    std::vector<std::string> value;
    std::vector<std::string> default_value;
    std::vector<FieldOption> options;
    std::optional<std::uint64_t> max_len;
    std::int64_t quadding = 0;
    std::string default_appearance;
    std::optional<std::string> tooltip;
    FieldActions actions;
    std::optional<ButtonAction> button_action;  // push buttons only
    std::vector<FieldWidget> widgets;
    cos::Reference object;
};

struct FormFields {
    std::vector<FormField> fields;
    // Fields found only through page widgets, not through /Fields.
    std::uint64_t unlisted_count = 0;
};

enum class CheckStyle { Check, Circle, Cross, Diamond, Square, Star };

// The style that /MK /CA of the entries names, else the kind's default
// (Circle for radio buttons, Check otherwise).
CheckStyle check_style_from_mk(const cos::Document& document, const cos::Dictionary& entries,
                               FieldKind kind);
// check_style_from_mk over the field's first widget.
CheckStyle field_check_style(const cos::Document& document, const FormField& field);

}  // namespace ts::forms
