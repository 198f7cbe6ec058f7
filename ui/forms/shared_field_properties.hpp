#pragma once
// The Shared Field Properties dialog's state: the properties every
// selected field can take, each with the first field's value, whether the
// fields disagree and whether the user ticked it; built once when the
// dialog opens, and turned into one change set per field on OK.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "forms/field_model.hpp"
#include "forms/field_property_changes.hpp"

namespace ts::ui {

template <typename T>
struct SharedProperty {
    T value{};           // the first selected field's value
    bool mixed = false;  // another selected field holds a different one
    bool checked = false;
};

// One field-flag row of the Options tab; with `invert` "Yes" means the
// bits are clear.
struct SharedFlag {
    std::string label;  // English, translated when drawn
    std::uint32_t mask = 0;
    bool invert = false;
    bool value = false;
    bool mixed = false;
    bool checked = false;
};

enum class SharedTab : std::uint8_t { General = 0, Appearance = 1, Options = 2 };

struct BulkFieldProperties {
    std::vector<std::string> names;  // distinct, the primary's first
    // The document and its edit count when the state was read: OK refuses
    // a document that moved on.
    engine::DocumentId document = 0;
    std::uint64_t edit_count = 0;
    SharedProperty<std::string> tooltip;
    SharedProperty<bool> read_only;
    SharedProperty<bool> required;
    SharedProperty<bool> locked;
    SharedProperty<double> font_size;  // 0: automatic
    SharedProperty<forms::FieldFont> font;
    std::string font_label;  // shown while the font row is not ticked
    SharedProperty<forms::Rgb> text_colour;
    SharedProperty<std::optional<forms::Rgb>> border_colour;
    SharedProperty<std::optional<forms::Rgb>> fill_colour;
    SharedProperty<double> border_width;
    SharedProperty<forms::BorderStyle> border_style;
    SharedProperty<std::int64_t> alignment;
    SharedProperty<bool> multiline;
    SharedProperty<std::uint64_t> max_len;  // 0: no limit
    SharedProperty<forms::CheckStyle> check_style;
    std::vector<SharedFlag> flags;
    std::optional<std::string> error;  // why the last OK failed
    // OK's edit is still running: the dialog waits for its result, and OK
    // starts no other edit meanwhile.
    bool applying = false;
    bool all_text = false;
    bool all_choice = false;
    bool all_check = false;
    bool all_font = false;
    SharedTab tab = SharedTab::General;
};

inline constexpr const char* kSharedFieldsNotFound =
    "The selected fields could not be found. Select them again.";
inline constexpr const char* kSharedFieldWithoutWidget =
    "A selected field has no widget on any page, so the fields can't be edited together.";
inline constexpr const char* kSharedDocumentChanged =
    "The document changed while you were editing field properties.";

// The state for the named fields of the session's document, or the
// message why they can't be edited together.
std::expected<BulkFieldProperties, std::string> build_shared_field_properties(
    const engine::Session& session, std::span<const std::string> names);

// One field-properties edit per named field that a ticked row changes, in
// name order; a message when the document moved on or a field is gone.
std::expected<std::vector<engine::DocumentEdit>, std::string> apply_shared_field_properties(
    const BulkFieldProperties& state, const engine::Session& session);

// The first value and whether a later one differs; none for no fields.
template <typename T>
struct CommonValue {
    T value{};
    bool mixed = false;
};
std::optional<CommonValue<forms::CheckStyle>> common_check_style(
    const cos::Document& document, std::span<const forms::FormField* const> fields);
std::optional<CommonValue<forms::Rgb>> common_text_colour(
    std::span<const forms::FieldAppearance> looks);
std::optional<CommonValue<std::optional<forms::Rgb>>> common_fill_colour(
    std::span<const forms::FieldAppearance> looks);
std::optional<CommonValue<std::optional<forms::Rgb>>> common_border_colour(
    std::span<const forms::FieldAppearance> looks);
std::optional<CommonValue<bool>> common_multiline(std::span<const forms::FormField* const> fields);

}  // namespace ts::ui
