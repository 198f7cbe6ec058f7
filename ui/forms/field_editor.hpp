#pragma once
// Form filling on the page with the Select tool: a click on a text field
// opens its draft in an input over the widget, the caret where the click
// fell (a date field shows the date picker below it), on a combo box its
// list of choices; a click toggles a check box, chooses a radio button,
// picks list-box rows and runs a push button's action. Tab and Shift+Tab
// walk the fields in the document's tab order, Space toggles or presses the
// widget the keyboard stands on. Every change of a value is one
// "Fill in {name}" edit.
#include <cstddef>
#include <optional>
#include <span>

#include "engine/engine.hpp"
#include "forms/field_model.hpp"
#include "ui/forms/calendar.hpp"
#include "ui/forms/field_stop.hpp"

namespace ts::ui {

struct DocumentTab;
struct EditScope;
struct Requests;

// The session's document may have its fields filled in.
bool fill_allowed(const engine::Session& session);

// The widget typed into, else the one the keyboard stands on.
std::optional<FieldStop> field_being_filled(const DocumentTab& tab,
                                            std::span<const forms::FormField> fields);

// Today in local time.
CalendarDate local_today();

// After the pages of tab `tab_index` are painted, before its pending edit is
// applied; `under_pointer` is the widget the page step gave the pointer.
void edit_form_fields(const EditScope& scope, Requests& requests, std::size_t tab_index,
                      const std::optional<FieldStop>& under_pointer);

}  // namespace ts::ui
