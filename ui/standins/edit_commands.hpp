#pragma once
// The editing commands until they land: edits, undo and redo go to the
// engine and refresh the tab; Save writes an update to the open file (Save
// As waits for the save dialog); the page clipboard and bookmarks are not
// built. A save whose file changed on disk asks first. Closing asks first: no changed document
// closes without the save prompt, one tab at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "ui/dialogs/prompt_records.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;
class ShellContext;

// What waits for its save prompt.
struct PendingClose {
    enum class Target : std::uint8_t { Tab, AllTabs, Window };
    Target target = Target::Window;
    engine::DocumentId document = 0;  // for Tab
};

// What waits for a save: called once with the App after a successful save,
// else dropped uncalled.
using SaveCompletion = std::function<void(App&)>;

// A save held back until "Save over the changed file?" is answered.
struct PendingSave {
    std::string path;
    SaveCompletion on_saved;
    engine::DocumentId document = 0;
    bool save_as = false;
};

// An open text edit, or a document that differs from its saved state.
bool tab_has_unsaved_changes(const App& app, std::size_t tab_index);
bool any_tab_unsaved(const App& app);

// Applies one edit to the active document as an undoable step; false when
// it did not apply (the notice says why).
bool apply_edit(App& app, const engine::DocumentEdit& edit);
void undo(App& app);
void redo(App& app);
// Writes the document to the path (a whole rewrite when `save_as` names
// another file and nothing forbids it, else an update), checks it reopens,
// and continues from the written file; false after a notice.
bool save_tab(App& app, engine::DocumentId document, const std::string& path, bool save_as);
// As save_tab, but a save over the document's own file that changed on disk
// since it was opened or last saved waits for "Save over the changed file?";
// true when it saved now (and ran `on_saved`).
bool save_with_change_check(App& app, engine::DocumentId document, const std::string& path,
                            bool save_as, SaveCompletion on_saved);
// The save dialog for a new path, then save_with_change_check there; a busy
// or failed picker, or no choice, drops `on_saved` uncalled.
void save_to_chosen_path(App& app, engine::DocumentId document, bool save_as,
                         SaveCompletion on_saved);
// "Save" and "Save as…": true when the document was written now.
bool save_tab_command(App& app, std::size_t tab_index, bool save_as, SaveCompletion on_saved = {});
// Commits what is still being typed in the tab showing the document.
bool commit_pending_edits(App& app, engine::DocumentId document);
// Goes back to the active document's saved file; its history is emptied.
void revert_to_saved(App& app);

void request_close_tab(App& app, std::size_t tab_index);
void request_close_all_tabs(App& app);
// The tab the close asks about: its document's tab, or for all tabs and
// the window the first tab with unsaved changes.
std::optional<std::size_t> pending_close_tab(const App& app, const PendingClose& close);
// The save prompt's answer for that one tab: 0 don't save (it closes), 1
// save (it closes once saved), 2 cancel (the whole close is dropped). A
// close of all tabs or of the window then asks about the next changed tab;
// the window closes once none is left.
void finish_pending_close(App& app, ShellContext& context, std::uint8_t answer);

// An address a link, button or script wants opened: only http, https and
// mailto addresses are taken, and only while no link prompt is pending;
// the rest are refused with a notice.
void check_document_address(App& app, std::string_view address, LinkSource source);

void copy_or_cut_pages(App& app, bool cut);
void paste_pages(App& app);
enum class BookmarkOperation : std::uint8_t { Add, FromStructure };
void apply_bookmark_edit(App& app, BookmarkOperation operation);

// The Link Properties / Create Link state of the link tool: the link being
// made (no index) or changed.
struct LinkPropertiesState {
    std::uint64_t page = 0;
    std::optional<std::uint64_t> index;
    engine::Rect rectangle;
    engine::LinkTarget target;
    engine::LinkAppearance appearance;
};
struct LinkDialogAnswer {
    bool apply = false;
    bool close = false;
};
// The body says it is not built and offers Close; it never applies.
LinkDialogAnswer link_properties_dialog(LinkPropertiesState& state, std::uint64_t page_count,
                                        const ThemePalette& palette);
// "Add link" for a new link, else "Change link properties".
engine::DocumentEdit link_dialog_command(const LinkPropertiesState& state);

}  // namespace ts::ui
