#pragma once
// Turns a bookmark operation into its document edit for the active tab, or
// opens the rename box.
#include "ui/panels/bookmark_op.hpp"

namespace ts::ui {

struct App;

// Without an active tab the operation is dropped.
void apply_bookmark_edit(App& app, const BookmarkOp& op);

}  // namespace ts::ui
