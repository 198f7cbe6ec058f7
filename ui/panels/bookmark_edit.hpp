#pragma once
// Turns a bookmark operation into its document edit for the active tab, or
// opens the rename box.
#include "ui/editing/edit_scope.hpp"
#include "ui/panels/bookmark_op.hpp"

namespace ts::ui {

struct Panels;

// Without an active tab the operation is dropped.
void apply_bookmark_edit(const EditScope& scope, Panels& panels, const BookmarkOp& op);

}  // namespace ts::ui
