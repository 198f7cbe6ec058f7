#pragma once
// The Create Custom Stamp dialog: the category and the name under which the
// chosen file is filed. OK only records the choice; the outcome step adds
// the stamp.
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;
struct PendingStamp;

// True when the category and the name hold more than white space.
bool stamp_creation_possible(const PendingStamp& pending);

void create_stamp_body(App& app, DialogOutcome& outcome, const ThemePalette& palette);

}  // namespace ts::ui
