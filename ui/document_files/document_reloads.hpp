#pragma once
// A document opened again from its file's new version, and Revert's saved
// version, made on a worker of their own ("tessolan-reload") so that a large
// file does not stall the window: the frame takes a copy of what the open
// needs and starts the run, and a later frame puts the result in the
// session's place only while it still applies (the document is open and
// was not changed meanwhile). While one runs its document takes no edits,
// and a further reload of it waits for it, the newest one only.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/revert.hpp"
#include "render/pdf_open_error.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct AreaScope;

// What asked for a document to be reloaded.
struct ReloadOrder {
    enum class Kind {
        Report,   // the file's new bytes, as the watcher read them
        Request,  // the banner's Reload: the file is read again, unsaved changes dropped
        Revert,   // back to the saved version
    };
    engine::DocumentId document = 0;
    Kind kind = Kind::Report;
    cos::SharedBytes bytes;          // a report's
    std::optional<FileStamp> stamp;  // a report's; a request's is read with the file
};

// A changed file's new version as the worker read and opened it.
struct ReopenedFile {
    std::optional<FileStamp> stamp;         // of the bytes read
    std::optional<std::string> read_error;  // the file could not be read
    std::expected<engine::Session, render::PdfOpenError> opened =
        std::unexpected(render::PdfOpenError::cancelled());
};

using ReloadOutcome = std::variant<ReopenedFile, engine::SavedVersionRevert>;
// No steps are counted: the box only says what runs.
using ReloadRun = ToolRun<ToolRunCount, ReloadOutcome>;

struct DocumentReload {
    ReloadOrder order;
    std::string name;              // the document's file name, for the box
    std::uint64_t edit_count = 0;  // the session's when the run started
    bool unsaved = false;          // the tab had unsaved changes then
    std::chrono::steady_clock::time_point started;
    ReloadRun run;
};

struct DocumentReloads {
    std::vector<DocumentReload> running;
    std::vector<ReloadOrder> waiting;  // at most one per document
    // What a landed run replaced, freed on a thread of its own: a large
    // document takes tens of milliseconds to free.
    std::vector<ToolRun<ToolRunCount, bool>> freeing;
    // Called on the worker before a run's work: tests hold a run there.
    std::function<void()> run_hook;
};

// Starts the order's run, or leaves it waiting (replacing one that waited)
// while another run of its document goes on.
void start_reload(DocumentReloads& reloads, const AreaScope& scope, ReloadOrder order);

// Once a frame: each ended run lands, then what waited for it starts.
void poll_document_reloads(DocumentReloads& reloads, const AreaScope& scope);

bool document_reloading(const DocumentReloads& reloads, engine::DocumentId document);
std::vector<engine::DocumentId> documents_being_reloaded(const DocumentReloads& reloads);

// "Reloading {name}…" once a run has gone on for an edit's delay.
std::optional<ProgressNotice> reload_progress(const DocumentReloads& reloads,
                                              std::chrono::steady_clock::time_point now);

}  // namespace ts::ui
