#pragma once
// The frame step that hands finished file dialogs to their continuations.

#include "ui/file_routes/file_route_targets.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// Once a frame: takes every finished pick and runs its continuation, or
// drops it (cancelled: silently; binding failed: with the notice
// kDocumentChangedNotice).
void run_file_picks(const FilePickTargets& targets, const AreaScope& scope);

}  // namespace ts::ui
