#pragma once
// Text fields typed into on the page: a click on a text field opens its
// draft with an input over the widget at the field's text size, a date
// field shows the date picker below it, and leaving the input (a click
// elsewhere, Enter) commits the draft as the tab's pending edit.
#include "engine/engine.hpp"
#include "ui/forms/calendar.hpp"

namespace ts::ui {

struct App;
struct DocumentTab;

// Today in local time.
CalendarDate local_today();

// After the pages are painted, before the pending edit is applied.
void edit_form_fields(App& app, DocumentTab& tab, const engine::Session& session);

}  // namespace ts::ui
