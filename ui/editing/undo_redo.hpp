#pragma once
// "edit.undo" and "edit.redo": a polygon, polyline or cloud being drawn
// loses its last vertex first; otherwise the active document's history, or
// with no document shown the Combine files tool's own history.
#include <cstddef>

#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

struct CombineState;

void undo(const EditScope& scope, CombineState& combine);
void redo(const EditScope& scope, CombineState& combine);
// One step of the active document's history back (`undo`) or forward.
void undo_redo_step(const EditScope& scope, bool undo);

}  // namespace ts::ui
