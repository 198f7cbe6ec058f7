#pragma once
// Stand-ins for the Shared Field Properties dialog until it lands: its body
// says it is not built and offers Close, so it never reports a confirmed
// change.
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

FieldDialogAnswer shared_field_properties_ui(SharedFieldPropertiesState& state,
                                             const ThemePalette& palette);

// The edits for all the state's fields, or the message why it can't.
std::expected<std::vector<engine::DocumentEdit>, std::string> apply_shared_field_properties(
    const SharedFieldPropertiesState& state, const engine::Session& session);

}  // namespace ts::ui
