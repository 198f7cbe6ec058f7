#pragma once
// The frame steps that turn files into actions: a page insertion waiting for
// its position, files dropped on the window, queued opens, and the picks of
// creation dialogs (the file-dialog picks are run_file_picks').
#include <string>
#include <vector>

#include "ui/file_routes/file_route_targets.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/file_lists.hpp"

namespace ts::ui {

class ShellContext;

// Whether the session's permissions let pages be inserted.
bool can_organize_pages(const engine::Session& session);

void take_pending_page_insertion(const AreaScope& scope, double input_time);
void take_dropped_files(const FileDropTargets& targets, const AreaScope& scope,
                        ShellContext& context);
void take_open_requests(const AreaScope& scope);
// Files chosen and read for new PDFs, made when their binding still holds.
void take_creation_picks(const ChosenFileTargets& targets, const AreaScope& scope);

}  // namespace ts::ui
