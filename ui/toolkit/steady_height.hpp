#pragma once
// A dialog's body that changes with a tab or a choice (the Print dialog's
// printer, a page of tabs, one of two forms) keeps the tallest height it has
// had while the dialog stays open: what comes below it, the OK or Print
// button, stays under the pointer instead of moving up and down.
#include <functional>
#include <string_view>

namespace ts::ui {

// Draws `body` as a group, then moves the cursor down to the tallest height
// the group of that id had in this window since it was last left undrawn.
void steady_height(std::string_view id, const std::function<void()>& body);

}  // namespace ts::ui
