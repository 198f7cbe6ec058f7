#pragma once
// Who has the pointer over a page with the Select tool, outside Prepare
// Form: a comment under it (but a text markup) and the selected comment's
// handles keep it from the form; else the widget under it shows its
// pointer shape, and pressed or clicked it keeps the comment tools and the
// text selection off the page. The field editor carries the click out
// after the pages.
#include "forms/field_model.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

// The pointer over a widget of `field`, filling allowed or not.
PointerShape field_pointer_shape(const forms::FormField& field, bool fill_allowed);

void form_filling_step(PageStepContext& step);

}  // namespace ts::ui
