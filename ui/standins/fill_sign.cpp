/*
 * Shows a not-built body for the shared field dialog and produces no edits.
 */
#include "ui/standins/fill_sign.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

FieldDialogAnswer shared_field_properties_ui(SharedFieldPropertiesState&, const ThemePalette&) {
    return {false, not_built_body("Shared field properties")};
}

std::expected<std::vector<engine::DocumentEdit>, std::string> apply_shared_field_properties(
    const SharedFieldPropertiesState&, const engine::Session&) {
    // An empty list counts as success, so the caller gets no error message.
    return std::vector<engine::DocumentEdit>{};
}

}  // namespace ts::ui
