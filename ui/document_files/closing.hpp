#pragma once
// Closing a tab, all tabs or the window never drops changes silently: a
// changed document records a pending close, and the save prompt's answer
// advances it one document at a time. Revert goes back to the saved file.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/requests/pending_records.hpp"
#include "ui/settings/session_record.hpp"

namespace ts::ui {

struct AreaScope;
struct DocumentReloads;
struct Documents;
struct SaveRuns;
class ShellContext;

// The document differs from its saved state, or text typed on its pages or
// into the comment composer would still change it.
bool tab_has_unsaved_changes(const Documents& documents, std::size_t tab_index);
bool any_tab_unsaved(const Documents& documents);

void request_close_tab(const AreaScope& scope, std::size_t tab_index);
void request_close_all_tabs(const AreaScope& scope);
// The tab the close asks about: its document's tab, or for all tabs and
// the window the first tab with unsaved changes.
std::optional<std::size_t> pending_close_tab(const Documents& documents, const PendingClose& close);
// The save prompt's answer for that one tab: 0 don't save (it closes), 1
// save (it closes once saved), 2 cancel (the whole close is dropped). A
// close of all tabs or of the window then asks about the next changed tab;
// the window closes once none is left. `open_now` is the session of the
// documents open now, kept to reopen when a close of the window starts.
void finish_pending_close(SaveRuns& saves, const AreaScope& scope, ShellContext& context,
                          std::uint8_t answer, const LastSession& open_now);
// What a save made for a close runs once it succeeded: the saved tab
// closes and the close goes on.
void close_after_save(const PendingClose& close, const AreaScope& scope);

// A request to close the window: with a changed document it leaves a
// pending window close for the save prompt and returns false; else it lets
// the window close and returns true.
bool handle_close_request(const AreaScope& scope, ShellContext& context);

// Goes back to the active document's saved file; its history is emptied.
void revert_to_saved(DocumentReloads& reloads, const AreaScope& scope);

}  // namespace ts::ui
