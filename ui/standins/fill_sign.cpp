#include "ui/standins/fill_sign.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

FieldDialogAnswer field_properties_dialog_ui(FieldPropertiesState&, const ThemePalette&) {
    return {false, not_built_body("Field properties")};
}

FieldDialogAnswer shared_field_properties_ui(SharedFieldPropertiesState&, const ThemePalette&) {
    return {false, not_built_body("Shared field properties")};
}

std::optional<forms::FieldPropertyChanges> field_properties_command(
    const FieldPropertiesState& state) {
    if (forms::field_property_changes_eq(state.changes, {})) return std::nullopt;
    return state.changes;
}

std::expected<std::vector<engine::DocumentEdit>, std::string> apply_shared_field_properties(
    const SharedFieldPropertiesState&, const engine::Session&) {
    return std::vector<engine::DocumentEdit>{};
}

}  // namespace ts::ui
