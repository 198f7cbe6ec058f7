#pragma once
// Stand-ins for the form-preparation interface until it lands: the Field
// Properties and Shared Field Properties bodies say they are not built and
// offer Close, so they never report a confirmed change.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "forms/field_property_changes.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The field a Field Properties dialog was opened on.
struct FieldPropertiesState {
    std::string full_name;
    std::uint32_t widget = 0;
    forms::FieldPropertyChanges changes;  // what the body changed so far
};

// The fields a Shared Field Properties dialog edits together, and the
// message shown inside it.
struct SharedFieldPropertiesState {
    engine::DocumentId document = 0;
    std::vector<std::string> names;
    std::optional<std::string> error;
};

struct FieldDialogAnswer {
    bool ok = false;
    bool close = false;
};

FieldDialogAnswer field_properties_dialog_ui(FieldPropertiesState& state,
                                             const ThemePalette& palette);
FieldDialogAnswer shared_field_properties_ui(SharedFieldPropertiesState& state,
                                             const ThemePalette& palette);

// The changed properties, or none when nothing changed.
std::optional<forms::FieldPropertyChanges> field_properties_command(
    const FieldPropertiesState& state);

// The edits for all the state's fields, or the message why it can't.
std::expected<std::vector<engine::DocumentEdit>, std::string> apply_shared_field_properties(
    const SharedFieldPropertiesState& state, const engine::Session& session);

}  // namespace ts::ui
