#pragma once
// "edit.undo" and "edit.redo": a polygon, polyline or cloud being drawn
// loses its last vertex first; otherwise the active document's history.
namespace ts::ui {

struct App;

void undo(App& app);
void redo(App& app);
// One step of the active document's history back (`undo`) or forward.
void undo_redo_step(App& app, bool undo);

}  // namespace ts::ui
