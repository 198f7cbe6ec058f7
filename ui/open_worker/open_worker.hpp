#pragma once
// The document-open workers: a few of the program's worker threads, named
// "tessolan-open" while they take the queue, that read and parse the
// documents the user opens, so the interface never stalls on a large file
// and one slow file does not hold back the files named after it. Each job
// answers exactly once on a reply channel of its own; the interface thread
// takes the answers. After answering with an opened session, the job reads
// the signatures and added items the open left for later, then wakes the
// interface again. A job nobody waits for any more is cancelled: its open
// stops early.
#include <atomic>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "engine/clock.hpp"
#include "engine/engine.hpp"
#include "engine/open_session.hpp"
#include "render/pdf_open_error.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/canvas/link_action.hpp"
#include "ui/canvas/tab_reading.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/recovery/recovery_meta.hpp"
#include "ui/recovery/recovery_store.hpp"

namespace ts::ui {

struct AreaScope;
class ShellContext;

inline constexpr std::size_t kMaxWaitingOpenJobs = 16;
// Jobs that run at once; each may take the memory of a large document.
inline constexpr std::size_t kOpenWorkerThreads = 2;

// Where the worker gets a document's bytes.
namespace open_source {
struct LocalFile {
    std::string path;
};
struct LinkedPdf {
    std::string path;
};
struct Bytes {
    cos::SharedBytes bytes;  // already in memory (a password retry keeps them)
};
struct RecoverySnapshot {  // "{key}.pdf" in the recovery folder
    RecoveryStore store;
    std::string key;
};
}  // namespace open_source
using OpenSource = std::variant<open_source::LocalFile, open_source::LinkedPdf, open_source::Bytes,
                                open_source::RecoverySnapshot>;

// Where a linked PDF opens: nowhere given (monostate), a position, a page or
// a named destination.
using LinkedDestination = decltype(LinkAction::GoToFile::destination);

// The caller's own steps at the end of an open, given what an area sees of
// the program: `opened` once the tab was added, `failed` with the reason in
// place of the usual notice. Either may be empty; neither runs when the
// program gave the open up.
struct OpenEnd {
    std::function<void(const AreaScope&)> opened;
    std::function<void(const AreaScope&, const std::string& reason)> failed;
};

// What a caller hands to the worker.
struct OpenRequest {
    std::string name;                 // display name, also the tab title
    std::optional<std::string> path;  // absent: opens as an unsaved document
    std::optional<std::string> password;
    OpenSource source;
    std::optional<std::string> after_command;
    bool activate = true;
    std::optional<FileStamp> stamp;        // the file's version before it was read
    std::optional<RecoveryMeta> recovery;  // recorded once a recovered document opened
    LinkedDestination destination;         // applied once a linked PDF opened
    std::optional<std::uint64_t> page;     // shown once opened (a reopened session's)
    std::optional<TabSnapshot> snapshot;   // the tab shows a signed version or revision
    // Made in memory by a tool: it opens as changed, since nothing on disk
    // holds it yet, and a password it would ask for is a failure.
    bool made = false;
    OpenEnd end;
};

using OpenOutcome = std::expected<engine::Session, render::PdfOpenError>;

// The answer of one job, by kind.
namespace open_message {
struct Opened {  // the PDF was opened or refused
    cos::SharedBytes bytes;
    OpenOutcome outcome;
    std::optional<TabReading> tab;  // of the opened session, read before it was handed over
};
struct Convert {  // an image or text file, to be converted into a PDF
    cos::SharedBytes bytes;
};
struct ReadFailed {  // a local file could not be read
    std::string error;
};
struct LinkedReadFailed {  // a linked PDF could not be read
    std::string error;
};
struct Fault {  // a fault escaped reading or classifying
    std::string error;
};
struct SnapshotReadFailed {  // a recovery snapshot could not be read
    std::string error;
};
}  // namespace open_message

struct OpenMessage {
    std::variant<open_message::Opened, open_message::Convert, open_message::ReadFailed,
                 open_message::LinkedReadFailed, open_message::Fault,
                 open_message::SnapshotReadFailed>
        payload;
    std::uint64_t job_id = 0;
};

// What the worker runs; tests replace them.
struct OpenHooks {
    std::function<std::expected<std::vector<std::uint8_t>, std::string>(const std::string& path)>
        read_local_file;
    std::function<std::expected<std::vector<std::uint8_t>, std::string>(const std::string& path)>
        read_linked_pdf;
    std::function<std::expected<std::vector<std::uint8_t>, std::string>(
        const open_source::RecoverySnapshot& snapshot)>
        read_recovery_snapshot;
    std::function<OpenOutcome(const engine::OpenContext&, std::string name,
                              std::optional<std::string> path, cos::SharedBytes bytes,
                              std::optional<std::string> password)>
        open_session;
};
OpenHooks default_open_hooks();

struct OpenJob {
    engine::OpenContext context;  // its cancel flag is `cancel`
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::promise<OpenMessage> reply;
    std::string name;
    std::optional<std::string> path;
    std::optional<std::string> password;
    OpenSource source;
    std::uint64_t id = 0;
};

// Sets a job's cancel flag when dropped, so a job whose pending open goes
// away (the program quits, or the open is given up) stops early. Moving
// hands the duty on.
class OpenCancel {
  public:
    OpenCancel() = default;
    explicit OpenCancel(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    OpenCancel(OpenCancel&&) noexcept = default;
    OpenCancel& operator=(OpenCancel&& other) noexcept;
    ~OpenCancel() { cancel(); }

    void cancel() const;

  private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// The program's record of an accepted job.
struct PendingOpen {
    std::future<OpenMessage> reply;
    std::string name;
    std::optional<std::string> path;
    std::optional<std::string> after_command;
    bool activate = true;
    std::uint64_t job_id = 0;
    std::optional<FileStamp> stamp;
    std::optional<RecoveryMeta> recovery;
    LinkedDestination destination;
    std::optional<std::uint64_t> page;
    std::optional<TabSnapshot> snapshot;
    bool made = false;
    OpenEnd end;
    // The answer, once taken off the channel but held back behind a prompt.
    std::optional<OpenMessage> answer;
    OpenCancel cancel;
};

// Shared between the interface thread and the workers; every field under
// `lock`.
struct OpenWorker {
    std::mutex lock;
    std::deque<OpenJob> queue;
    // The cancel flags of the jobs running now.
    std::vector<std::shared_ptr<std::atomic<bool>>> running;
    // Workers taking the queue; each ends once it finds the queue empty.
    std::size_t taking = 0;
    std::shared_ptr<ShellContext> context;  // repainted after each answer
    bool stopped = false;
    // Read without the lock: ends the views' readings left after an open.
    std::atomic<bool> quitting = false;
    OpenHooks hooks;
};

// The workers, owned by the program. They take threads from the program's
// bounded set while jobs wait, at most kOpenWorkerThreads at once, and give
// them back when the queue is empty. Dropping it stops the workers, cancels
// the jobs they run and waits for them to end.
class OpenWorkerThread {
  public:
    static std::expected<std::unique_ptr<OpenWorkerThread>, std::string> start(OpenHooks hooks);
    ~OpenWorkerThread();
    OpenWorkerThread(const OpenWorkerThread&) = delete;
    OpenWorkerThread& operator=(const OpenWorkerThread&) = delete;

    OpenWorker& worker() { return *worker_; }

    // Queues `job` and makes sure a worker takes it; refused (the job is not
    // kept) with the reason when the worker has stopped, too many wait, or
    // no thread can be had while none works.
    std::optional<std::string> queue(OpenJob job);

  private:
    explicit OpenWorkerThread(std::shared_ptr<OpenWorker> worker) : worker_(std::move(worker)) {}
    std::shared_ptr<OpenWorker> worker_;
    std::vector<renderpool::WorkerThread> threads_;
};

// Takes the queue's jobs in order until it is empty or the worker stopped.
void open_worker_loop(OpenWorker& worker);

// Opens one PDF with the engine, turning an internal fault into a
// not-readable error.
OpenOutcome run_open_job(const OpenHooks& hooks, const OpenJob& job, cos::SharedBytes bytes);

// Opens the bytes on the calling thread, the way a job does: the engine's
// clock hook or else the system clock gives the time (none before 1970), and
// a fault inside the open comes back as a not-readable error. The session
// gets no id and is not added to the engine; its signatures and added items
// are read here too, as no worker reads them later.
OpenOutcome load_document_bytes(const engine::Engine& engine, std::string name,
                                std::optional<std::string> path, cos::SharedBytes bytes,
                                std::optional<std::string> password,
                                const OpenHooks& hooks = default_open_hooks(),
                                const engine::SystemClock& clock = engine::system_clock());

// Stops the workers: queued jobs are dropped (their channels close), the
// running ones are cancelled, a reading of an opened document's views is
// stopped, and each thread ends after its job answers.
void stop_open_worker(OpenWorker& worker);

}  // namespace ts::ui
