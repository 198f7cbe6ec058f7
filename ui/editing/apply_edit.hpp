#pragma once
// The one way the interface changes a document: an edit for the active tab,
// applied by the engine as one undoable step, and the commit path that turns
// text still being typed into edits before a save, print, export or close.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/document_edit.hpp"
#include "engine/edit_history.hpp"
#include "engine/engine.hpp"
#include "engine/session_records.hpp"
#include "forms/field_model.hpp"
#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

struct DocumentTab;
struct FillSignInput;

// Applies one edit to the active document as an undoable step; false when
// there is no active tab, the document is being signed or the engine
// refused (one notice says why). An edit still running after the frame's
// wait returns true and lands on a later frame: what must see its result
// goes in `landed`, run once it has been applied (at once when it ended
// within the wait; never when it is refused or cancelled). One asked for
// while another runs returns true too: it waits behind it, see
// queue_behind_running_edit, and a refusal shows its notice when it comes.
bool apply_edit(const EditScope& scope, const engine::DocumentEdit& edit, EditStep landed = {});
// The same for the document's tab, active or not.
bool apply_document_edit(const EditScope& scope, engine::DocumentId document,
                         const engine::DocumentEdit& edit, EditStep landed = {});

// Edits apply one after another, each from what the one before leaves.
// Whether an edit, undo or redo asked for now waits behind the running one:
// true while one runs and the frame has a wait. With no frame wait (the
// commit path, headless runs) what runs is waited for here, and the caller
// starts at once.
bool waits_behind_running_edit(const EditScope& scope);
// Queues one that waits, first in first out: `start` prepares and starts it
// once those before it have ended (a document closed meanwhile takes
// nothing; a cancel of the running edit drops it).
void queue_behind_running_edit(const EditScope& scope, engine::DocumentId document, EditStep start);
// A queued edit starts without holding the frame that landed the one before
// it: a later frame lands it.
inline constexpr std::chrono::milliseconds kQueuedEditWait{0};

// Runs an undo or redo the way apply_edit runs an edit: on a worker, landed
// by land_step (undo_redo.cpp) if it ends within `wait`, else on a later
// frame.
void run_step(const EditScope& scope, engine::PreparedStep prepared,
              std::optional<std::chrono::milliseconds> wait);
bool land_step(const EditScope& scope, engine::PreparedStep& prepared);

// True, with the notice that says so, when `document` is being signed,
// saved or reloaded: the signed copy, the session read back from the written
// file or the new version replaces it when done, and a change made meanwhile
// would go with it.
bool refused_while_replaced(const EditScope& scope, engine::DocumentId document);

// The running edit's Cancel (the progress box's button, or Escape), and
// the finish of one that has ended; called once a frame.
void poll_running_edit(const EditScope& scope);

// Waits for the running edit and those queued behind it, and finishes them:
// what the commit path does first, as its callers need the document as the
// edits leave it when it returns. Every other action that needs it so waits
// with after_running_edit instead, and lets the frame go on.
void settle_running_edit(const EditScope& scope);

// The step of an edit that inserts pages: the tab showing `document` selects
// them, from `first` up to, not including, `end`.
EditStep select_inserted_pages(engine::DocumentId document, std::uint64_t first, std::uint64_t end);

// Runs `step` on the document as the running edit leaves it, without
// waiting for it: at once when none runs, else once it and the edits queued
// before the step have ended (applied or refused; a cancel drops the step).
void after_running_edit(const EditScope& scope, EditStep step);

// An undo step's label in the interface language.
std::string tr_step_label(const engine::HistoryLabel& label);

// The {e} of a refused edit's notice: a refused group move is explained in
// the interface's words, every other refusal shows the engine's text.
std::string refused_edit_text(const engine::DocumentEdit& edit, const std::string& engine_text);

// Applies the tab's waiting edit, if any (only while the tab is the active
// one); true when there was none or it applied. A refused "Fill in" of the
// draft just committed reopens that draft with its typed text.
bool apply_pending_edit(const EditScope& scope, std::size_t tab_index);

// Applies the active tab's text typed on a page and not yet applied; true
// when the caller may go on.
bool commit_pending_text_edit(const EditScope& scope);
// The commit path for the tab showing the document; false stops the action
// that asked (true when no tab shows it).
bool commit_pending_edits(const EditScope& scope, engine::DocumentId document);
// A step on `document` that left its signatures' check pending hands it to
// the check thread (without one, it is read here).
void hand_over_signature_check(const EditScope& scope, engine::DocumentId document);

// True when the tab's open text box holds what a close would lose: a
// character the text fonts can't draw (it blocks the commit), or text typed
// and not yet finished.
bool text_box_draft_unsaved(const DocumentTab& tab);
// A Fill & Sign text as it would be placed: trimmed of white space.
std::string trimmed_fill_sign_text(const FillSignInput& input);

// The first field whose full name equals the name, byte for byte.
const forms::FormField* find_field_by_name(std::string_view name,
                                           std::span<const forms::FormField> fields);

}  // namespace ts::ui
