#pragma once
// The Field Properties dialog's contents: its title, tab row, lock notice,
// the selected tab's page, "Locked" and the OK and Cancel buttons. Every
// control edits the state in place; nothing reaches the document here.
#include "ui/forms/field_properties_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct FieldPropertiesAnswer {
    bool confirmed = false;  // OK, or Enter in "Name:"
    bool cancelled = false;
};

// What a tab's page is drawn with.
struct FieldPropertiesPage {
    FieldPropertiesState& state;
    bool locked = false;    // every control of the page disabled
    bool& confirm_request;  // set by Enter in "Name:"
    const ThemePalette& palette;
};

FieldPropertiesAnswer field_properties_dialog_ui(FieldPropertiesState& state,
                                                 const ThemePalette& palette);

// The tab buttons the field's kind shows; a click selects the tab.
void field_properties_tab_strip(FieldPropertiesState& state);
// The page scroll area's content: the selected tab's body.
void field_properties_page(const FieldPropertiesPage& page);
void field_properties_body_ui(const FieldPropertiesPage& page);

// "Name:" and "Tooltip:" rows of the "field-general" grid; Enter in the
// name sets `commit_request`.
void general_properties_grid(std::string& name, std::string& tooltip, bool& commit_request);

}  // namespace ts::ui
