#pragma once
// The frame steps that turn files into actions: a page insertion waiting for
// its position, files dropped on the window, queued opens, and the picks of
// file dialogs.
#include <string>
#include <vector>

#include "ui/app/file_lists.hpp"

namespace ts::ui {

struct App;
class ShellContext;

inline constexpr std::string_view kDocumentChangedNotice =
    "The document changed while you were choosing a file, so nothing was changed.";

// The guard of the active document, recorded when a file dialog opens.
DocumentGuard guard_for_active_document(const App& app);
bool document_check_passes(const App& app, const DocumentGuard& guard);

// Whether the session's permissions let pages be inserted.
bool can_organize_pages(const engine::Session& session);

void take_pending_page_insertion(App& app, double input_time);
void take_dropped_files(App& app, ShellContext& context);
void take_open_requests(App& app);
void take_creation_and_file_picks(App& app);

}  // namespace ts::ui
