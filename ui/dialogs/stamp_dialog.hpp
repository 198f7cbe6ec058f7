#pragma once
// The Create Custom Stamp dialog: the category and the name under which the
// chosen file is filed. OK records the choice; the stamp is added once the
// dialog has closed.
#include <span>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct PendingStamp;

// True when the category and the name hold more than white space.
bool stamp_creation_possible(const PendingStamp& pending);

// The dialog over the stamp waiting to be filed.
std::span<const DialogEntry<PendingStamp>> stamp_dialogs();

}  // namespace ts::ui
