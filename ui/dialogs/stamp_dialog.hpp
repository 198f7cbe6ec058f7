#pragma once
// The Create Custom Stamp dialog: the category and the name under which the
// chosen file is filed. OK only records the choice; the outcome step adds
// the stamp.
#include <vector>

#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/settings/records.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct PendingStamp;

// True when the category and the name hold more than white space.
bool stamp_creation_possible(const PendingStamp& pending);

void create_stamp_body(PendingStamp& pending, const std::vector<CustomStamp>& custom_stamps,
                       DialogOutcome& outcome, const ThemePalette& palette);

}  // namespace ts::ui
