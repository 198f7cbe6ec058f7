#pragma once
// Save and Save As: the commit path, an incremental update or a full
// rewrite, the bytes checked by reopening them, the atomic write, and the
// session continuing from the written file. Paths are the file system's
// bytes; only notices show them as text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "ui/requests/pending_records.hpp"

namespace ts::ui {

struct AreaScope;
struct SaveRuns;

// Writes the document to the path: a full rewrite when `may_rewrite` and
// the target is another file of an editable document without a signed
// signature, else an incremental update. The long part runs on a worker
// (save_run.hpp): true when the session continues from the written file
// now; `on_saved` runs once it does, now or on a later frame, and is
// dropped when the save fails (after one notice). A save whose pages would
// change a signed XFA form's signed pages waits for "Save this signed
// form?" unless the user already confirmed it.
bool save_tab(SaveRuns& saves, const AreaScope& scope, engine::DocumentId document,
              const std::string& path, bool may_rewrite, SaveCompletion on_saved = {},
              bool signed_layout_confirmed = false);
// Whether save_tab would rewrite the whole file.
bool save_rewrites(const engine::Session& session, const std::string& path, bool may_rewrite);
// As save_tab, but a save over the document's own file that changed on disk
// since it was opened or last saved waits for "Save over the changed file?";
// true when it saved now (and ran `on_saved`).
bool save_with_change_check(SaveRuns& saves, const AreaScope& scope, engine::DocumentId document,
                            const std::string& path, bool may_rewrite, SaveCompletion on_saved);
// The save picker for a new path, then save_with_change_check there; a busy
// or failed picker, or no choice, drops `on_saved` uncalled.
void save_to_chosen_path(SaveRuns& saves, const AreaScope& scope, engine::DocumentId document,
                         bool may_rewrite, SaveCompletion on_saved);
// The save picker's answer: the first path is saved to through the change
// check with the follow-up; no path (the picker was cancelled) saves nothing
// and drops the follow-up.
void save_as_pick_continuation(SaveRuns& saves, const AreaScope& scope,
                               const std::vector<std::string>& paths, engine::DocumentId document,
                               bool may_rewrite, const SaveCompletion& on_saved);
// "Save" and "Save as…": true when the document was written now.
bool save_tab_command(SaveRuns& saves, const AreaScope& scope, std::size_t tab_index, bool save_as,
                      SaveCompletion on_saved = {});

// The name a save dialog suggests: the file name when it ends in ".pdf" in
// any letter case, else the name with ".pdf" appended.
std::string suggested_pdf_name(std::string file_name);

// A file a mail program keeps for an open attachment: saving there would be
// lost, so Save asks for a place.
bool is_mail_attachment_temp_path(std::string_view path);
// The path's file name (the whole path when it has none) as text for
// notices: bytes that are not UTF-8 become U+FFFD.
std::string path_to_string_lossy(std::string_view path);

}  // namespace ts::ui
