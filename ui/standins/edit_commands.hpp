#pragma once
// The editing commands until they land: edits, undo and redo go to the
// engine and refresh the tab; Save writes an update to the open file (Save
// As waits for the save dialog); the page clipboard and bookmarks are not
// built. Closing asks first: no changed document closes without the save
// prompt.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"

namespace ts::ui {

struct App;
class ShellContext;

// What waits for its save prompt.
struct PendingClose {
    enum class Target : std::uint8_t { Tab, AllTabs, Window };
    Target target = Target::Window;
    engine::DocumentId document = 0;  // for Tab
};

// An open text edit, or a document that differs from its saved state.
bool tab_has_unsaved_changes(const App& app, std::size_t tab_index);
bool any_tab_unsaved(const App& app);

// Applies one edit to the active document as an undoable step; false when
// it did not apply (the notice says why).
bool apply_edit(App& app, const engine::DocumentEdit& edit);
void undo(App& app);
void redo(App& app);
// True once the document is written.
bool save_tab_command(App& app, std::size_t tab_index, bool save_as);

void request_close_tab(App& app, std::size_t tab_index);
void request_close_all_tabs(App& app);
// The save prompt's answer: 0 discard, 1 save, 2 cancel.
void finish_pending_close(App& app, ShellContext& context, std::uint8_t answer);
// The save prompt while a close waits.
void show_close_prompt(App& app, ShellContext& context);

void copy_or_cut_pages(App& app, bool cut);
void paste_pages(App& app);
enum class BookmarkOperation : std::uint8_t { Add, FromStructure };
void apply_bookmark_edit(App& app, BookmarkOperation operation);
// An address a link, button or script of a document wants opened
// (`who` is "A link", "A button" or "A script"): no address opens yet.
void check_document_address(App& app, std::string_view address, std::string_view who);
// 0 system, 1 light, 2 dark.
void set_theme_preference(App& app, std::uint8_t preference);

}  // namespace ts::ui
