#pragma once
// The frame step that hands finished file dialogs to their continuations.

namespace ts::ui {

struct App;

// Once a frame: takes every finished pick and runs its continuation, or
// drops it (cancelled: silently; binding failed: with the notice
// kDocumentChangedNotice).
void run_file_picks(App& app);

}  // namespace ts::ui
