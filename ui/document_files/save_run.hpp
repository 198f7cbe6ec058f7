#pragma once
// Save and Save As on a worker of their own ("tessolan-save"): the frame
// takes a copy of what the save reads and starts it; the worker makes the
// bytes, checks them by reopening, writes them, reads them back and reads
// the views of what it read back; a later frame makes the session continue
// from them and runs what waited for the save. A save's write always
// completes: the program's exit waits for it.
#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/engine_error.hpp"
#include "engine/save_session.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/requests/pending_records.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct AreaScope;

// The file written: its bytes, its stamp, the document read back from them
// (none for a view-only session) and the views read from it.
struct SaveWritten {
    cos::SharedBytes bytes;
    std::optional<FileStamp> stamp;
    std::expected<std::optional<cos::Document>, engine::EngineError> reopened;
    std::optional<engine::SavedViews> views;
};
// A save that stopped before the file was replaced: the name its notice
// shows and why.
struct SaveStopped {
    bool writing = false;  // the bytes were made, the write failed
    std::string name;
    std::string text;
};
using SaveOutcome = std::expected<SaveWritten, SaveStopped>;
using SaveRun = ToolRun<std::monostate, SaveOutcome>;

struct RunningSave {
    engine::DocumentId document = 0;
    std::string path;
    std::string name;       // the display name, for its progress box
    cos::SharedBytes from;  // the session's bytes when it started
    std::chrono::steady_clock::time_point started;
    std::vector<SaveCompletion> on_saved;  // run in order once it landed
    SaveRun run;
};

struct SaveRuns {
    std::vector<RunningSave> running;  // one per document at most
    // How long a save is waited for before the frame goes on (none: until it
    // has landed, for runs without a window).
    std::optional<std::chrono::milliseconds> frame_wait;
    // Called on the worker before it makes the bytes: tests hold a save there.
    std::function<void()> worker_hook;
};

// The save of the document that is running, if any.
RunningSave* running_save(SaveRuns& runs, engine::DocumentId document);
// The documents being saved.
std::vector<engine::DocumentId> documents_being_saved(const SaveRuns& runs);

// Starts writing `save` to `path` and waits for it the frame wait; true when it landed within that
// wait and the session continues from the file. Otherwise it lands on a later frame (poll_saves).
// `on_saved` runs once it landed; a failure drops it.
bool start_save(SaveRuns& saves, const AreaScope& scope, engine::DocumentId document,
                std::string path, engine::PreparedSave save, SaveCompletion on_saved);

// Once a frame: lands the saves that ended.
void poll_saves(SaveRuns& saves, const AreaScope& scope);

// "Saving {name}…" once a save has run as long as an edit does before its
// box shows; no Cancel, as the write must complete.
std::optional<ProgressNotice> save_progress(const SaveRuns& saves,
                                            std::chrono::steady_clock::time_point now);

}  // namespace ts::ui
