#pragma once
// "edit.undo" and "edit.redo": a polygon, polyline or cloud being drawn
// loses its last vertex first; otherwise the active document's history, or
// with no document shown the Combine files tool's own history.
#include <cstddef>

namespace ts::ui {

inline constexpr std::size_t kCombineHistorySteps = 100;

struct App;
struct CombineState;
class ShellContext;

void undo(App& app);
void redo(App& app);
// One step of the active document's history back (`undo`) or forward.
void undo_redo_step(App& app, bool undo);
// One step of the Combine file list's history (nothing while a row is
// dragged or the history is empty); `shell`, when there is one, repaints.
void combine_undo_redo(CombineState& combine, ShellContext* shell, bool undo);

}  // namespace ts::ui
